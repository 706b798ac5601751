/*
 * Converts the board's settings and rows to file text and back, and works out the value texts, red
 * flags and positions the window code uses. The functions take what they need as arguments and
 * leave gScoreBoardSettings, defined here, alone. Writing and reading are not symmetric: orient
 * and wid are written but not read back, and enable returns just as the `shown` result.
 */
#include "mcwidgets/scoreboard/scoreboard_file.h"

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <wctype.h>

#include "markup/kxs_escape.h"
#include "markup/kxs_raw_objects.h"
#include "ui/util/codepage.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_writer.h"

ScoreBoardSettings gScoreBoardSettings;

namespace {

std::string Number(int value) { return std::to_string(value); }

}  // namespace

std::wstring ScoreBoardFilePath() { return std::wstring(gDataPaths.componentsDir) + kScoreBoardFileName; }

std::vector<BoardRowRecord> DefaultBoardRows() {
    return {{L"计分板", kBoardRowText},
            {L"内存使用率", kBoardRowMemory},
            {L"尝试右键编辑/新建!", kBoardRowText},
            {L"拖动可以进行排序~", kBoardRowText},
            {L"↓试着使用待办事项↓", kBoardRowText}};
}

std::string FormatScoreBoardText(const ScoreBoardSettings& s, const std::vector<BoardRowRecord>& rows) {
    // InitObject has to come first: the reader tests the enable flag after each object, so a
    // leading row would end an unforced read.
    std::string out = "InitObject{y(" + Number(s.y) + "),orient(" + Number(s.orient) + "),enable(" + Number(s.enable) +
                      "),wid(" + Number(s.wid) + "),zindex(" + Number(s.zindex) + ")}\r\n";
    for (const BoardRowRecord& row : rows) {
        // A quote in the text is written as \" so that it reads back as written.
        out += "OriObject{name(\"" + pv::EncodeUtf8(pv::EscapeKxsText(row.text, pv::kKxsEscapeQuote)) + "\"),type(" +
               Number(row.kind) + ")}\r\n";
    }
    return out;
}

ScoreBoardRead ReadScoreBoardText(const std::string& bytes, bool force, ScoreBoardSettings& settings) {
    ScoreBoardRead read;
    const pv::KxsRawScan scan = pv::ScanKxsRawObjects(bytes);
    // Taken from the scan of the whole text, so a disabled board whose walk stops early is not
    // mistaken for a damaged file.
    read.complete = scan.complete;
    int enable = 0;
    for (const pv::KxsRawObject& object : scan.objects) {
        if (object.name == "InitObject") {
            for (const pv::KxsRawMember& member : object.members) {
                if (member.key == "enable") pv::ParseKxsRawInt(member, enable);
                if (member.key == "y") pv::ParseKxsRawInt(member, settings.y);
                if (member.key == "zindex") pv::ParseKxsRawInt(member, settings.zindex);
            }
        } else if (object.name == "OriObject") {
            BoardRowRecord row;
            for (const pv::KxsRawMember& member : object.members) {
                if (member.key == "name") row.text = pv::Utf8ToWide(member.value);
                if (member.key == "type") pv::ParseKxsRawInt(member, row.kind);
            }
            read.rows.push_back(std::move(row));
        }
        if (enable != 1 && !force) return read;
    }
    // A file without objects never enters the loop, so it is shown when forced and not otherwise.
    read.shown = force || (!scan.objects.empty() && enable == 1);
    return read;
}

bool HasNonAsciiLetter(const std::wstring& text) {
    for (wchar_t c : text)
        if (std::iswalpha(c) && !iswascii(c)) return true;
    return false;
}

BoardValue FormatBoardValue(int kind, int value) {
    wchar_t buffer[32] = {};
    BoardValue out;
    switch (kind) {
    case kBoardRowTask:
        if (value < 0) {
            out.text = L"--";
            break;
        }
        // 3725 seconds give "01h02m": 3725 / 3600 is 1, the remaining 125 / 60 is 2, and the last
        // 5 seconds are dropped.
        std::swprintf(buffer, 32, L"%02dh%02dm", value / 3600, value % 3600 / 60);
        out.text = buffer;
        // 60 to 119 seconds read "00h01m" and turn red; 59 reads "00h00m" and does not.
        out.red = out.text.find(L"00h01m") != std::wstring::npos;
        break;
    case kBoardRowMemory:
    case kBoardRowCpu:
        std::swprintf(buffer, 32, L"%d%%", value);
        out.text = buffer;
        out.red = value >= 80;
        break;
    case kBoardRowBattery:
        if (value == 255) {  // unknown
            out.text = L"--";
            break;
        }
        std::swprintf(buffer, 32, L"%u %%", static_cast<unsigned>(value));
        out.text = buffer;
        out.red = value < 20;
        break;
    default: break;
    }
    return out;
}

double BoardValueLeft(int kind, int cx, double scale, std::size_t length) {
    // The room kept grows with the text: "01h02m" has 6 characters, so (3 + 2) * 16 = 80 units
    // from the right edge, while "--" gets 48.
    if (kind == kBoardRowTask) return cx - (static_cast<int>(length) / 2 + 2) * 16 * scale;
    return cx - 48 * scale;
}

int BoardDropPosition(int clientY, double scale) {
    // Rows are 20 units high, so at scale 1 y 49 gives 2 and y 50 gives 3. Above the board the
    // result can be negative; the caller checks the range.
    return static_cast<int>(std::lround(clientY / 20.0 / scale));
}
