/*
 * Moves the program's settings between one file and a set of globals. Saving formats the whole
 * file from those globals and replaces the old one, so values must be read in before a save or the
 * defaults overwrite them. Reading is split: the colours come first at start-up, the other keys
 * through ReadSettingsFile. The data paths must be built before any of the file functions run.
 */
#include "shell/settings.h"

#include <windows.h>

#include <io.h>
#include <cstdio>
#include <cwchar>

#include "markup/kxs_document.h"
#include "markup/kxs_text.h"
#include "ui/drawing/palette.h"
#include "ui/util/codepage.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_aside.h"
#include "ui/util/file_writer.h"
#include "ui/util/text_util.h"
#include "ui/windows/message_popup.h"

AppSettings gAppSettings;
int gStoredVersion = 0;
int kAppVersion = kCurrentAppVersion;
double gMcWidgetScale = 1.0;
bool gMcWidgetEffects = false;
int gRandomSlot = 0;

namespace {

// Mode 0 asks only whether the path exists, not whether it can be read or written.
bool Exists(const wchar_t* path) { return _waccess(path, 0) == 0; }

// __DATE__ pads a one-digit day with a second space, so "Jan  5 2025" becomes "Jan%20%205%202025".
// The percent signs do no harm in FormatSettingsText, which passes this text as an argument and
// not as part of the format.
std::wstring BuildDateText() {
    std::wstring date = pv::Cp936ToWide(__DATE__);
    ReplaceAll(date, L" ", L"%20");
    return date;
}

}  // namespace

std::wstring FormatSettingsText() {
    wchar_t appDir[260] = {};
    GetModuleFileNameW(nullptr, appDir, 260);
    const std::wstring buildDate = BuildDateText();
    const AppSettings& s = gAppSettings;
    const ThemePalette& p = gThemePalette;
    // The widest values are the two paths; 4096 leaves room for every field.
    std::wstring text(4096, L'\0');
    int n = swprintf(text.data(), text.size(),
                     L"##Main\nObject{hidemin(%d),autoboot(%d),hideico(%d),version(%d),ud(\"%ls\"),ColorR(%d),"
                     L"ColorG(%d),ColorB(%d),ColorCaptionR(%d),ColorCaptionG(%d),ColorCaptionB(%d),"
                     L"CrashState(%d),New_Com_Scale(%f),New_Com_Fx(%ls),AppDir(\"%ls\"),BuildDate(\"%ls\")}\n###",
                     s.hidemin, s.autoboot, s.hideico, kAppVersion, s.ud, p.colorR, p.colorG, p.colorB,
                     p.captionR, p.captionG, p.captionB, s.crashState, gMcWidgetScale,
                     gMcWidgetEffects ? L"true" : L"false", appDir, buildDate.c_str());
    // swprintf returns the length without the terminator, which cuts off the unused rest of the
    // buffer; a negative result, meaning failure, gives an empty text.
    text.resize(n > 0 ? n : 0);
    return text;
}

bool WriteSettingsFile() {
    return pv::WriteFileReplacing(gDataPaths.settingsFile, pv::EncodeCp936Crlf(FormatSettingsText()));
}

void SaveSettings() {
    if (WriteSettingsFile()) return;
    ShowMessagePopup(nullptr, 200, 200, L"缓存失败啦,检查权限和空间是否足够哦qwq");
}

void CreateSettingsFileIfMissing() {
    if (Exists(gDataPaths.settingsFile)) return;
    // A first start finds a settings file of version 0.
    const int kept = kAppVersion;
    // FormatSettingsText takes the version from this global, so it is 0 for this one save and must
    // be put back before anything else saves or compares it.
    kAppVersion = 0;
    SaveSettings();
    kAppVersion = kept;
}

void LoadThemeColours() {
    KxsWideFileDocument doc(gDataPaths.settingsFile);
    doc.section = L"Main";
    ThemePalette& p = gThemePalette;
    doc.Get<int>(L"ColorR", p.colorR);
    doc.Get<int>(L"ColorG", p.colorG);
    doc.Get<int>(L"ColorB", p.colorB);
    doc.Get<int>(L"ColorCaptionR", p.captionR);
    doc.Get<int>(L"ColorCaptionG", p.captionG);
    doc.Get<int>(L"ColorCaptionB", p.captionB);
}

void ReadSettingsFile() {
    AppSettings& s = gAppSettings;
    {
        KxsFileDocument doc(gDataPaths.settingsFileA);
        doc.section = "Main";
        // The version decisions rewrite the file with what was read: keep the unreadable one first.
        if (!doc.Parse())
            if (auto notice = pv::KeepUnreadableFileAside(gDataPaths.settingsFile))
                ShowMessagePopup(nullptr, 200, 200, notice->c_str());
        doc.Get<int>("version", gStoredVersion);
        doc.Get<int>("autoboot", s.autoboot);
        doc.Get<int>("hideico", s.hideico);
        doc.Get<int>("hidemin", s.hidemin);
        doc.Get<int>("CrashState", s.crashState);
        wchar_t* ud = GetKxsText(doc, "ud");
        // wcsncpy writes no terminator when the source has 39 characters or more, so the last
        // element is set by hand. The array from GetKxsText belongs to this function and is freed
        // after the copy.
        wcsncpy(s.ud, ud, 39);
        s.ud[39] = L'\0';
        delete[] ud;
    }
    KxsFileDocument doc(gDataPaths.settingsFileA);
    doc.section = "Main";
    doc.Get<double>("New_Com_Scale", gMcWidgetScale);
    doc.Get<bool>("New_Com_Fx", gMcWidgetEffects);
}
