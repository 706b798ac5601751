/*
 * Rebuilds the user's state in one pass at start-up: absent folders are made, the settings file is
 * read and its version compared with the program's, then cards, widget windows and LocalStorage
 * are loaded. The decisions rest on global settings, so they follow the read. A crash state of 1
 * ends the pass early, with the crash window in place of the restored content.
 */
#include "shell/startup_restore.h"

#include <windows.h>
#include <shellapi.h>

#include <io.h>
#include <string>

#include "markup/local_storage.h"
#include "mcwidgets/hotbar/hotbar_files.h"
#include "mcwidgets/hotbar/hotbar_window.h"
#include "mcwidgets/scoreboard/scoreboard_file.h"
#include "mcwidgets/scoreboard/scoreboard_window.h"
#include "shell/main_window.h"
#include "shell/pages/card_list.h"
#include "shell/pages/crash_window.h"
#include "shell/pages/home_blocks.h"
#include "shell/pages/tip_panel.h"
#include "shell/settings.h"
#include "ui/messages.h"
#include "ui/util/data_paths.h"
#include "ui/util/folders.h"
#include "ui/util/text_util.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/page_transitions.h"
#include "widgets/calendars/calendar_file.h"
#include "widgets/calendars/calendar_window.h"
#include "widgets/clocks/clock_file.h"
#include "widgets/clocks/clock_window.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_window.h"

namespace {

// Mode 0 asks for existence alone, so a folder answers true as well as a file.
bool Exists(const wchar_t* path) { return _waccess(path, 0) == 0; }

// Can run twice in one start, for an absent data root and then an absent settings file; SetTimer
// with the same window and id replaces the timer rather than adding one.
void SwitchToFirstRunPage() {
    SetTimer(gMainWindow, pv::kTimerRepaint, 10, nullptr);
    pv::SwitchPage(pv::kPageOobe);
    InvalidateRect(gMainWindow, nullptr, TRUE);
}

// Needs gStoredVersion, so ReadSettingsFile runs first. Equal versions change nothing and write
// nothing.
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
        // Made before the notice, so the next start finds the folder and skips this branch. A data
        // root created just above holds no marker, so a new user sees no notice.
        CreateDirectoryIfMissing(d.componentsDir);
        std::wstring marker = std::wstring(d.dataRoot) + L"\\Pavolet_EventArea_Test.kxs";
        if (Exists(marker.c_str())) {
            ShowMessagePopup(nullptr, 200, 200,
                             L"Pavolet修改了缓存模式.\n在开始之前,请完成以下步骤:\n1.将除了Pavolet.kxs除外的所有.kxs后缀\n"
                             L"文件移动到Components文件夹\n完成后请重新启动程序.");
            // The quotes keep a path with spaces together as one argument for Explorer.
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
    if (gAppSettings.crashState == 1) {
        OpenCrashWindow();
        // Returning here also skips the first-run save below, and no card, widget or LocalStorage
        // is loaded.
        return;
    }
    if (!Exists(d.settingsFile)) {
        SwitchToFirstRunPage();
        SaveSettings();
    }
    LoadCards();
    // Each widget kind is gated by its own file; without it none of that kind's windows are
    // created.
    if (Exists(d.componentsDir) && Exists(StickyNotesFilePath().c_str()))
        for (int slot = kFirstStickyNoteSlot; slot <= kLastStickyNoteSlot; ++slot) CreateStickyNoteWindow(slot, 0);
    if (Exists(d.componentsDir) && ClocksFileExists())
        for (int slot = pv::kFirstWidgetSlot; slot <= pv::kLastWidgetSlot; ++slot) CreateClockWindow(slot, 0);
    if (Exists(d.componentsDir) && CalendarsFileExists())
        for (int slot = pv::kFirstWidgetSlot; slot <= pv::kLastWidgetSlot; ++slot) CreateCalendarWindow(slot, 0);
    if (Exists(d.componentsDir) && Exists(HotbarFilePath().c_str())) LoadHotbar();
    if (Exists(d.componentsDir) && Exists(ScoreBoardFilePath().c_str())) LoadScoreBoard(0);
    // Must precede LoadHomeBlocks, whose tiles come from this storage.
    LoadLocalStorage();
    // The home tab's own tiles, kept in LocalStorage.
    LoadHomeBlocks();
}
