/*
 * Tests the scoreboard's text format and the small calculations behind its display, without a
 * window. Rows and settings are formatted to exact bytes and read back, then hand-written texts
 * check defaults, forced showing and cut files. The second test feeds boundary values to the
 * functions for value text, warning colour, placing and drop position.
 */
#include "mcwidgets/scoreboard/scoreboard_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/util/file_writer.h"

namespace {

std::string Utf8(const std::wstring& text) { return pv::EncodeUtf8(text); }

// orient and wid are fixed at their default of 200, so only the other three fields can vary.
std::string InitLine(int y, int enable, int zindex) {
    return "InitObject{y(" + std::to_string(y) + "),orient(200),enable(" + std::to_string(enable) + "),wid(200),zindex(" +
           std::to_string(zindex) + ")}\r\n";
}

// Does not escape quotes, so it suits only texts without them.
std::string RowLine(const std::wstring& text, int kind) {
    return "OriObject{name(\"" + Utf8(text) + "\"),type(" + std::to_string(kind) + ")}\r\n";
}

// The order of the rows is part of what is compared.
std::string DefaultRowLines() {
    return RowLine(L"计分板", 0) + RowLine(L"内存使用率", 1) + RowLine(L"尝试右键编辑/新建!", 0) +
           RowLine(L"拖动可以进行排序~", 0) + RowLine(L"↓试着使用待办事项↓", 0);
}

TEST(ScoreBoardFile, RowsAreWrittenExactlyAndComeBackAsWritten) {
    EXPECT_EQ(FormatScoreBoardText(ScoreBoardSettings(), DefaultBoardRows()), InitLine(200, 1, 2) + DefaultRowLines());

    // Texts that the mark-up would read as something else come back as written.
    const std::vector<BoardRowRecord> rows = {
        {L"say \"hi\"", 0}, {L"true story", 1}, {L"123", 2}, {L"图片 (1), {2}", 3}, {L"C:\\", 0}, {L"", -2}};
    const std::string bytes = FormatScoreBoardText(ScoreBoardSettings(), rows);
    EXPECT_NE(bytes.find("OriObject{name(\"say \\\"hi\\\"\"),type(0)}\r\n"), std::string::npos);
    ScoreBoardSettings settings;
    const ScoreBoardRead read = ReadScoreBoardText(bytes, false, settings);
    EXPECT_TRUE(read.shown);
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.rows, rows);

    // With enable(0) and no force, y is still read but the rows are not. An enable(1) that comes
    // after a row does not show the board, though the row counts. A row with a mistyped type still
    // counts, and a text cut inside a row loses that row and is reported as incomplete.
    const struct {
        const char* file;
        bool force, shown, complete;
        int y, zindex;
        std::size_t rows;
    } cases[] = {
        {"InitObject{y(350),orient(7),enable(1),wid(90),zindex(0)}\r\nOriObject{name(\"a\"),type(1)}\r\n", false, true,
         true, 350, 0, 1},
        {"InitObject{y(350),enable(0)}\r\nOriObject{name(\"a\"),type(1)}\r\n", false, false, true, 350, 2, 0},
        {"InitObject{y(350),enable(0)}\r\nOriObject{name(\"a\"),type(1)}\r\n", true, true, true, 350, 2, 1},
        {"OriObject{name(\"a\"),type(1)}\r\nInitObject{enable(1)}\r\n", false, false, true, 200, 2, 1},
        {"OriObject{name(\"a\"),type(1)}\r\nInitObject{enable(1)}\r\n", true, true, true, 200, 2, 1},
        {"InitObject{y(abc),enable(1),zindex(\"1\")}\r\nOther{x(1)}\r\nOriObject{type(x)}\r\n", false, true, true, 200,
         2, 1},
        {"", false, false, true, 200, 2, 0},
        {"InitObject{enable(1)}\r\nOriObject{name(\"cut", true, true, false, 200, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Fresh defaults for each case, so 200 and 2 in the table mean the field was not taken
        // from the text.
        ScoreBoardSettings s;
        const ScoreBoardRead r = ReadScoreBoardText(c.file, c.force, s);
        EXPECT_EQ(r.shown, c.shown);
        EXPECT_EQ(r.complete, c.complete);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.zindex, c.zindex);
        EXPECT_EQ(s.orient, 200);  // neither orient nor wid is read back
        EXPECT_EQ(s.wid, 200);
        EXPECT_EQ(r.rows.size(), c.rows);
    }
}

TEST(ScoreBoardFile, ValuesFontsAndDropPositions) {
    // Pairs sit on both sides of each limit: memory turns red from 80, battery below 20, a task
    // below 120 seconds. Seconds are cut to whole minutes, so 119 gives 00h01m. A battery value of
    // 255 is how Windows reports an unknown charge.
    const struct {
        int kind, value;
        const wchar_t* text;
        bool red;
    } values[] = {
        {kBoardRowMemory, 79, L"79%", false}, {kBoardRowMemory, 80, L"80%", true},
        {kBoardRowCpu, 0, L"0%", false},      {kBoardRowCpu, 100, L"100%", true},
        {kBoardRowBattery, 19, L"19 %", true}, {kBoardRowBattery, 20, L"20 %", false},
        {kBoardRowBattery, 255, L"--", false}, {kBoardRowTask, -1, L"--", false},
        {kBoardRowTask, 60, L"00h01m", true},  {kBoardRowTask, 119, L"00h01m", true},
        {kBoardRowTask, 120, L"00h02m", false}, {kBoardRowTask, 3660, L"01h01m", false},
    };
    for (const auto& v : values) {
        const BoardValue shown = FormatBoardValue(v.kind, v.value);
        EXPECT_EQ(shown.text, v.text) << v.kind << " " << v.value;
        EXPECT_EQ(shown.red, v.red) << v.kind << " " << v.value;
    }
    // The last argument is the text's length. Six characters in a task row take five widths of 16,
    // giving 120, and two take three, giving 152. At scale 1.5 three characters take 3 * 16 * 1.5
    // = 72.
    EXPECT_DOUBLE_EQ(BoardValueLeft(kBoardRowTask, 200, 1.0, 6), 200 - 5 * 16);
    EXPECT_DOUBLE_EQ(BoardValueLeft(kBoardRowTask, 200, 1.0, 2), 200 - 3 * 16);
    EXPECT_DOUBLE_EQ(BoardValueLeft(kBoardRowMemory, 200, 1.5, 3), 200 - 72);

    // Arrows and signs do not count as letters, so the second text qualifies by its Chinese
    // characters alone.
    for (const wchar_t* text : {L"计分板", L"↓试着使用待办事项↓", L"é"}) EXPECT_TRUE(HasNonAsciiLetter(text));
    for (const wchar_t* text : {L"Mojang 100%", L"→ ← ~", L""}) EXPECT_FALSE(HasNonAsciiLetter(text));

    // Client y, scale, position; halves round away from zero.
    const struct {
        int y;
        double scale;
        int position;
    } drops[] = {{9, 1.0, 0}, {10, 1.0, 1}, {29, 1.0, 1}, {30, 1.0, 2}, {45, 1.5, 2}, {44, 1.5, 1}};
    for (const auto& d : drops) EXPECT_EQ(BoardDropPosition(d.y, d.scale), d.position) << d.y << " " << d.scale;
}

}  // namespace
