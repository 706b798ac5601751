#include "shell/extension_program.h"

#include <softpub.h>
#include <urlmon.h>
#include <wintrust.h>

#include "shell/shell_open.h"
#include "shell/web_hosts.h"
#include "ui/util/data_paths.h"

int gExtensionStartFailures = 0;

namespace {

bool DownloadFile(const std::wstring& url, const std::wstring& file) {
    return URLDownloadToFileW(nullptr, url.c_str(), file.c_str(), 0, nullptr) == S_OK;
}

bool FileExists(const std::wstring& file) { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Starts the file when its signature holds; false when it was refused.
bool StartVerified(const std::wstring& file) {
    if (!gExtensionProgramSteps.verify || !gExtensionProgramSteps.verify(file)) return false;
    HWND owner = FindWindowW(L"PAVOLET", L"Pavolet");
    if (gShellOpen) gShellOpen(owner, L"open", file.c_str(), nullptr, SW_SHOW);
    return true;
}

}  // namespace

ExtensionProgramSteps gExtensionProgramSteps{DownloadFile, VerifyAuthenticode};

bool VerifyAuthenticode(const std::wstring& file) {
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof fileInfo;
    fileInfo.pcwszFilePath = file.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return status == ERROR_SUCCESS;
}

ExtensionOutcome RunExtensionProgram(HWND caller) {
    const std::wstring file = std::wstring(gDataPaths.reslibDir) + kExtensionFileName;
    if (FileExists(file)) {
        if (!StartVerified(file) && gExtensionStartFailures < kExtensionMaxFailures) {
            ++gExtensionStartFailures;
            MessageBoxW(caller, kExtensionFailedText, kExtensionFailedCaption, MB_OK);
        }
        return ExtensionOutcome::Finished;
    }
    if (gExtensionStartFailures >= kExtensionMaxFailures) return ExtensionOutcome::Finished;

    const std::wstring url = pv::DownloadAddress(kExtensionDownloadPath);
    for (;;) {
        if (!gExtensionProgramSteps.download || !gExtensionProgramSteps.download(url, file))
            return ExtensionOutcome::GoOn;
        if (StartVerified(file)) {
            Sleep(50);
        } else {
            // A download that fails the check is not left where it could be run by hand.
            DeleteFileW(file.c_str());
        }
        if (FindWindowW(nullptr, kExtensionWindowTitle)) return ExtensionOutcome::GoOn;
        ++gExtensionStartFailures;
        MessageBoxW(caller, kExtensionFailedText, kExtensionFailedCaption, MB_OK);
        if (gExtensionStartFailures >= kExtensionMaxFailures) return ExtensionOutcome::Finished;
    }
}
