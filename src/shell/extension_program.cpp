/*
 * Starts the extension program from the resource folder and fetches it first when it is missing.
 * An existing file runs only if the verify step accepts it; otherwise a loop downloads and starts
 * it until its window appears, the download fails or the failures reach the limit. That count is
 * kept for the whole run.
 */
#include "shell/extension_program.h"

#include "shell/shell_open.h"
#include "shell/web_hosts.h"
#include "ui/util/data_paths.h"

int gExtensionStartFailures = 0;

ExtensionProgramSteps gExtensionProgramSteps{DownloadToFile, VerifyAuthenticode};

namespace {

bool FileExists(const std::wstring& file) { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; }

void StartByMainWindow(const std::wstring& file) {
    HWND owner = FindWindowW(L"PAVOLET", L"Pavolet");
    if (gShellOpen) gShellOpen(owner, L"open", file.c_str(), nullptr, SW_SHOW);
}

// One more failed start, told to the user; true once the run has given up.
bool CountFailure(HWND caller) {
    ++gExtensionStartFailures;
    MessageBoxW(caller, kExtensionFailedText, kExtensionFailedCaption, MB_OK);
    return gExtensionStartFailures >= kExtensionMaxFailures;
}

}  // namespace

ExtensionOutcome RunExtensionProgram(HWND caller) {
    const std::wstring file = std::wstring(gDataPaths.reslibDir) + kExtensionFileName;
    if (FileExists(file)) {
        if (gExtensionProgramSteps.verify && gExtensionProgramSteps.verify(file)) {
            StartByMainWindow(file);
        } else {
            // A copy that fails the check is not left to be run by hand; the next try fetches it.
            DeleteFileW(file.c_str());
            // At the limit the rejected file is still deleted, but no further box is shown.
            if (gExtensionStartFailures < kExtensionMaxFailures) CountFailure(caller);
        }
        return ExtensionOutcome::Finished;
    }
    // After giving up, a missing file is not fetched again in this run; an existing one is still
    // verified and started above.
    if (gExtensionStartFailures >= kExtensionMaxFailures) return ExtensionOutcome::Finished;

    const std::wstring url = pv::DownloadAddress(kExtensionDownloadPath);
    for (;;) {
        const DownloadResult result = DownloadVerified(url, file, gExtensionProgramSteps);
        if (result == DownloadResult::DownloadFailed) return ExtensionOutcome::GoOn;
        if (result == DownloadResult::Placed) {
            StartByMainWindow(file);
            // The window has to exist after these 50 ms, or the start counts as failed and the
            // loop goes round again.
            Sleep(50);
            if (FindWindowW(nullptr, kExtensionWindowTitle)) return ExtensionOutcome::GoOn;
        }
        if (CountFailure(caller)) return ExtensionOutcome::Finished;
    }
}
