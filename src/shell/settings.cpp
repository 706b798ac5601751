#include "shell/settings.h"

#include <windows.h>
#include <shellapi.h>

#include <io.h>
#include <cstdio>
#include <cwchar>

#include "markup/kxs_document.h"
#include "markup/kxs_text.h"
#include "markup/local_storage.h"
#include "shell/data_paths.h"
#include "shell/main_window.h"
#include "shell/pages/tip_panel.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/util/codepage.h"
#include "ui/util/file_writer.h"
#include "ui/util/folders.h"
#include "ui/util/text_util.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/page_transitions.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_window.h"

AppSettings gAppSettings;
int gStoredVersion = 0;
int kAppVersion = kCurrentAppVersion;
double gMcWidgetScale = 1.0;
bool gMcWidgetEffects = false;
int gRandomSlot = 0;

namespace {

bool Exists(const wchar_t* path) { return _waccess(path, 0) == 0; }

std::wstring BuildDateText() {
    std::wstring date = pv::Cp936ToWide(__DATE__);
    ReplaceAll(date, L" ", L"%20");
    return date;
}

void SwitchToFirstRunPage() {
    SetTimer(gMainWindow, pv::kTimerRepaint, 10, nullptr);
    pv::SwitchPage(pv::kPageOobe);
    InvalidateRect(gMainWindow, nullptr, TRUE);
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

void BuildDataPaths() {
    DataPaths& d = gDataPaths;
    GetAppDataShortPathW(d.dataRoot);
    GetAppDataShortPathW(d.appDataRoot);
    GetAppDataShortPathA(d.dataRootA);
    wcscat(d.dataRoot, L"\\Pavolet");
    strcat(d.dataRootA, "\\Pavolet");
    for (wchar_t* copy : {d.dataRootSlash, d.reslibDir, d.settingsFile, d.componentsDir, d.cardsDir})
        wcscpy(copy, d.dataRoot);
    strcpy(d.settingsFileA, d.dataRootA);
    strcpy(d.componentsDirA, d.dataRootA);
    wcscat(d.componentsDir, L"\\Components");
    strcat(d.componentsDirA, "\\Components");
    wcscat(d.cardsDir, L"\\Cards");
    wcscat(d.settingsFile, L"\\Pavolet.kxs");
    strcat(d.settingsFileA, "\\Pavolet.kxs");
    wcscat(d.reslibDir, L"\\reslib");
    ReplaceAllInBuffer(d.dataRootSlash, 260, L"\\", L"/");
    if (!Exists(d.dataRoot)) CreateDirectoryTree(d.dataRootSlash);
    if (!Exists(d.settingsFile)) {
        // A first start finds a settings file of version 0.
        const int kept = kAppVersion;
        kAppVersion = 0;
        SaveSettings();
        kAppVersion = kept;
    }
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

namespace {

void ReadSettingsFile() {
    AppSettings& s = gAppSettings;
    {
        KxsFileDocument doc(gDataPaths.settingsFileA);
        doc.section = "Main";
        doc.Get<int>("version", gStoredVersion);
        doc.Get<int>("autoboot", s.autoboot);
        doc.Get<int>("hideico", s.hideico);
        doc.Get<int>("hidemin", s.hidemin);
        doc.Get<int>("CrashState", s.crashState);
        wchar_t* ud = GetKxsText(doc, "ud");
        wcsncpy(s.ud, ud, 39);
        s.ud[39] = L'\0';
        delete[] ud;
    }
    KxsFileDocument doc(gDataPaths.settingsFileA);
    doc.section = "Main";
    doc.Get<double>("New_Com_Scale", gMcWidgetScale);
    doc.Get<bool>("New_Com_Fx", gMcWidgetEffects);
}

void TakeVersionDecisions() {
    if (gStoredVersion < kAppVersion) {
        SwitchToFirstRunPage();
        SaveSettings();
    } else if (gStoredVersion > kAppVersion) {
        ShowTipPanel(gMainWindow, L"提示", L"当前正在使用较旧的版本.");
        SaveSettings();
    }
}

}  // namespace

void LoadSettingsAndRestore() {
    const DataPaths& d = gDataPaths;
    gRandomSlot = RandomZeroToTen();
    if (!Exists(d.dataRoot)) {
        SwitchToFirstRunPage();
        CreateDirectoryTree(d.dataRootSlash);
    }
    if (!Exists(d.componentsDir)) {
        CreateDirectoryIfMissing(d.componentsDir);
        std::wstring marker = std::wstring(d.dataRoot) + L"\\Pavolet_EventArea_Test.kxs";
        if (Exists(marker.c_str())) {
            ShowMessagePopup(nullptr, 200, 200,
                             L"Pavolet修改了缓存模式.\n在开始之前,请完成以下步骤:\n1.将除了Pavolet.kxs除外的所有.kxs后缀\n"
                             L"文件移动到Components文件夹\n完成后请重新启动程序.");
            const std::wstring folder = L"\"" + std::wstring(d.dataRoot) + L"\"";
            ShellExecuteW(nullptr, L"open", L"explorer.exe", folder.c_str(), nullptr, SW_SHOW);
        }
    }
    if (!Exists(d.reslibDir)) CreateDirectoryTree(d.reslibDir);
    if (!Exists(d.cardsDir)) CreateDirectoryIfMissing(d.cardsDir);
    if (Exists(d.settingsFile)) {
        ReadSettingsFile();
        TakeVersionDecisions();
    }
    if (gAppSettings.crashState == 1) return;
    if (!Exists(d.settingsFile)) {
        SwitchToFirstRunPage();
        SaveSettings();
    }
    if (Exists(d.componentsDir) && Exists(StickyNotesFilePath().c_str()))
        for (int slot = kFirstStickyNoteSlot; slot <= kLastStickyNoteSlot; ++slot) CreateStickyNoteWindow(slot, 0);
    LoadLocalStorage();
}
