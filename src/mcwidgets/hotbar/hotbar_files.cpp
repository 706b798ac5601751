/*
 * Converts the hotbar's settings and its preset rows to file text and back, working on
 * gHotbarSettings and gHotbarPresets. ReadHotbarFiles has to run before the first save, because a
 * save replaces the files with whatever the globals hold, defaults included. Each reader has
 * unreadable content kept aside, and each formatter fixes the layout its reader expects, so a
 * change on one side needs the same change on the other.
 */
#include "mcwidgets/hotbar/hotbar_files.h"

#include <cwctype>

#include "markup/kxs_document.h"
#include "markup/kxs_escape.h"
#include "markup/kxs_raw_objects.h"
#include "ui/util/codepage.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_aside.h"
#include "ui/util/file_writer.h"
#include "widgets/slots/slot_file.h"
#include "widgets/slots/widget_notice.h"

HotbarSettings gHotbarSettings;
HotbarPresets gHotbarPresets(kHotbarPresetCount);

namespace {

constexpr char kPresetObjectName[] = "OriObject";

std::wstring Number(int value) { return std::to_wstring(value); }

// A save writes over what could not be read: it is kept aside first.
void KeepUnreadable(const std::wstring& path) {
    if (auto notice = pv::KeepUnreadableFileAside(path)) ShowWidgetNotice(200, 200, notice->c_str());
}

std::string MemberKey(std::size_t position) {
    std::string key(1, 'd');
    key.append(std::to_string(position));
    return key;
}

// The value reader takes a run of digits, '-' and '.' for a number, and "true" or
// "false" for a bool: such a name would not come back as text.
bool ReadsAsNumberOrBool(const std::wstring& name) {
    if (name == L"true" || name == L"false") return true;
    for (wchar_t c : name)
        if (!std::iswdigit(c) && c != L'-' && c != L'.') return false;
    return true;
}

}  // namespace

std::wstring HotbarFilePath() { return std::wstring(gDataPaths.componentsDir) + kHotbarFileName; }
std::wstring HotbarPresetsFilePath() { return std::wstring(gDataPaths.componentsDir) + kHotbarPresetsFileName; }

bool IsStorableHotbarFontName(const std::wstring& name) {
    if (name.empty() || std::iswspace(name.front())) return false;
    for (wchar_t c : name)
        if (c == L'#' || c == L'(' || c == L')' || c == L',' || c == L'{' || c == L'}' || c == L'"' || c < 0x20)
            return false;
    // Written in code page 936: a character it lacks would come back as '?'.
    if (pv::Cp936ToWide(pv::WideToCp936(name)) != name) return false;
    return !ReadsAsNumberOrBool(name);
}

// Inserts xpFnt without quotes or escapes, so the name must already pass IsStorableHotbarFontName.
std::wstring FormatHotbarSettingsText(const HotbarSettings& s) {
    return L"##MC\nObject{x(" + Number(s.x) + L"),y(" + Number(s.y) + L"),z(" + Number(s.z) + L"),tsz(" +
           Number(s.tsz) + L"),Hp(" + Number(s.Hp) + L"),custom(" + Number(s.custom) + L"),xpFntSz(" +
           Number(s.xpFntSz) + L"),xpFnt(" + s.xpFnt + L"),xpType(" + Number(s.xpType) + L"),enable(" +
           Number(s.enable) + L")}\n###\n";
}

bool ReadHotbarSettings(HotbarSettings& s) {
    if (!pv::WidgetFileExists(HotbarFilePath())) return false;
    const std::string path = pv::WideToCp936(HotbarFilePath());
    KxsFileDocument doc(path.c_str());
    doc.section = "MC";
    // A file that parses but yields no names is treated as unreadable too, while a missing file
    // has already returned without a notice.
    if (!doc.Parse() || doc.names.empty()) {
        KeepUnreadable(HotbarFilePath());
        return false;
    }
    const struct {
        const char* key;
        int* value;
    } ints[] = {{"enable", &s.enable}, {"x", &s.x},           {"y", &s.y},
                {"z", &s.z},           {"Hp", &s.Hp},         {"tsz", &s.tsz},
                {"custom", &s.custom}, {"xpType", &s.xpType}, {"xpFntSz", &s.xpFntSz}};
    for (const auto& entry : ints) doc.Get<int>(entry.key, *entry.value);
    // Read into a temporary, so a name that could not be saved again leaves the previous font in
    // place.
    std::string font;
    if (doc.Get<std::string>("xpFnt", font)) {
        const std::wstring name = pv::Cp936ToWide(font);
        if (IsStorableHotbarFontName(name)) s.xpFnt = name;
    }
    return true;
}

// Every line starts with an empty d0, so slot texts count from d1 and an unused preset still takes
// its line. A row of "a" and "b" becomes OriObject{d0(""),d1("a"),d2("b")}.
std::string FormatHotbarPresetsText(const HotbarPresets& presets) {
    std::string out;
    for (int n = 0; n < kHotbarPresetCount; ++n) {
        std::string line = "OriObject{d0(\"\"),";
        if (n < static_cast<int>(presets.size())) {
            int position = 1;
            for (const std::wstring& text : presets[n]) {
                line.append(MemberKey(position++)).append("(\"");
                line.append(pv::EncodeUtf8(pv::EscapeKxsText(text, pv::kKxsEscapeQuote))).append("\"),");
            }
        }
        // Drops the last comma; d0 guarantees there is one even for an empty row.
        line.pop_back();
        out += line + "}\r\n";
    }
    return out;
}

HotbarPresets ReadHotbarPresets() {
    HotbarPresets presets(kHotbarPresetCount);
    const std::wstring path = HotbarPresetsFilePath();
    if (!pv::WidgetFileExists(path)) return presets;
    std::string bytes;
    const bool read = pv::ReadFileBytes(path, bytes);
    const pv::KxsRawScan scan = pv::ScanKxsRawObjects(bytes);
    // Objects found before the scan stopped are still loaded below; keeping the file aside does
    // not end the read.
    if (!read || !scan.complete) KeepUnreadable(path);
    int n = 0;
    for (const pv::KxsRawObject& object : scan.objects) {
        if (object.name.rfind(kPresetObjectName, 0) != 0) continue;
        if (n >= kHotbarPresetCount) break;
        // The preset number is the object's place among the matching ones, so the line for preset
        // 0 must be counted before it is skipped.
        const int preset = n++;
        if (preset == 0) continue;
        for (std::size_t at = 1; at < object.members.size(); ++at) {
            // Index 0 is the d0 placeholder; after it a member counts only when its key matches
            // its place, so index 2 must hold d2.
            if (object.members[at].key != MemberKey(at)) continue;
            presets[preset].push_back(pv::Utf8ToWide(object.members[at].value));
        }
    }
    return presets;
}

bool SaveHotbarPresets() {
    if (gHotbarPresets.size() < kHotbarPresetCount) gHotbarPresets.resize(kHotbarPresetCount);
    if (pv::WriteFileReplacing(HotbarPresetsFilePath(), FormatHotbarPresetsText(gHotbarPresets))) return true;
    ShowWidgetNotice(200, 200, kWidgetSaveFailedText);
    return false;
}

bool SaveHotbarSettings() {
    bool saved = pv::WriteFileReplacing(HotbarFilePath(), pv::EncodeCp936Crlf(FormatHotbarSettingsText(gHotbarSettings)));
    if (!saved) ShowWidgetNotice(200, 200, kWidgetSaveFailedText);
    // The call stands first in the expression so that the presets are written even when the
    // settings failed.
    return SaveHotbarPresets() && saved;
}

void ReadHotbarFiles() {
    // Each reader keeps a file it cannot read aside before a save writes over it.
    ReadHotbarSettings(gHotbarSettings);
    // Replaces all ten rows, so a missing file empties them, whereas missing settings keep the
    // values already held.
    gHotbarPresets = ReadHotbarPresets();
}
