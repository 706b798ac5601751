/*
 * Starts the separate updater program, fetching it first when its file is absent.
 * BuildTollandoPaths must fill gTollandoPaths before either thread procedure runs, because
 * StartUpdater takes the file's location from there. Both threads share that routine and differ in
 * the parameters passed and in whether a failure is shown to the user.
 */
#include "shell/updater.h"

#include <objbase.h>

#include <string>

#include "shell/pages/tip_panel.h"
#include "shell/shell_open.h"
#include "shell/sponsors.h"
#include "shell/web_hosts.h"
#include "ui/app_window.h"
#include "ui/util/data_paths.h"
#include "ui/util/folders.h"

TollandoPaths gTollandoPaths;
VerifiedDownloadSteps gUpdaterSteps{DownloadToFile, VerifyAuthenticode};

namespace {

bool Exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

std::wstring UpdaterFile() {
    if (!gTollandoPaths.updaterDir[0]) return L"";
    // The file name constant begins with a backslash, so no separator is added.
    return std::wstring(gTollandoPaths.updaterDir) + kUpdaterFileName;
}

enum class UpdaterStart { Started, Failed };

// The updater from its folder, fetched first when it is missing; only a file that
// passes the check is started, and one that fails it is deleted.
UpdaterStart StartUpdater(const wchar_t* parameters) {
    const std::wstring file = UpdaterFile();
    if (file.empty()) return UpdaterStart::Failed;
    if (!Exists(file.c_str())) {
        // A fetched file has already passed the check inside DownloadVerified and is not checked
        // again here.
        if (DownloadVerified(pv::DownloadAddress(kUpdaterDownloadPath), file, gUpdaterSteps) != DownloadResult::Placed)
            return UpdaterStart::Failed;
    } else if (!gUpdaterSteps.verify || !gUpdaterSteps.verify(file)) {
        // Deleting it makes the next attempt download a new copy; this attempt still fails.
        DeleteFileW(file.c_str());
        return UpdaterStart::Failed;
    }
    if (gShellOpen) gShellOpen(nullptr, L"open", file.c_str(), parameters, SW_SHOW);
    return UpdaterStart::Started;
}

}  // namespace

bool BuildTollandoPaths() {
    const std::wstring root = std::wstring(gDataPaths.appDataRoot) + L"\\Marvesta\\Tollando";
    const std::wstring app = root + L"\\App";
    // The name adds 14 characters, so a folder of 245 gives 259 and leaves room for the
    // terminator, while 246 is refused. The fixed folders take 22, so appDataRoot may have up to
    // 223. Passing this test also means both copies below fit.
    if (!gDataPaths.appDataRoot[0] || app.size() + wcslen(kUpdaterFileName) >= 260) {
        gTollandoPaths = TollandoPaths{};
        return false;
    }
    wcscpy_s(gTollandoPaths.tollandoRoot, root.c_str());
    wcscpy_s(gTollandoPaths.updaterDir, app.c_str());
    if (!Exists(gTollandoPaths.tollandoRoot)) {
        std::wstring slashed = root;
        for (wchar_t& c : slashed)
            if (c == L'\\') c = L'/';
        CreateDirectoryTree(slashed.c_str());
    }
    if (!Exists(gTollandoPaths.updaterDir)) CreateDirectoryTree(gTollandoPaths.updaterDir);
    return true;
}

DWORD WINAPI StartupUpdateThread(LPVOID) {
    const HRESULT com = CoInitialize(nullptr);
    StartUpdater(kUpdaterStartupParameters);  // silent at start-up
    // S_FALSE, for COM already initialized on the thread, counts as success and needs its own
    // CoUninitialize; a failed call must not be balanced.
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

DWORD WINAPI ManualUpdateThread(LPVOID) {
    const HRESULT com = CoInitialize(nullptr);
    if (StartUpdater(kUpdaterManualParameters) == UpdaterStart::Failed && gMainWindow)
        ShowTipPanel(gMainWindow, kUpdateFailedTitle, kUpdateFailedText);
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

void CheckForUpdates() {
    // The result can be ignored: on failure the paths are empty, StartUpdater fails and the manual
    // thread shows the tip.
    BuildTollandoPaths();
    StartDetachedThread(ManualUpdateThread, nullptr);
}
