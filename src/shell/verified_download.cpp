/*
 * Fetches a program and puts it in place only after its signature has been checked.
 * DownloadVerified drives the sequence through the two replaceable steps, for which DownloadToFile
 * and VerifyAuthenticode are the real implementations. The work is done on a temporary file, so
 * the destination changes only in the final move.
 */
#include "shell/verified_download.h"

#include <windows.h>
#include <softpub.h>
#include <urlmon.h>
#include <wincrypt.h>
#include <wininet.h>
#include <wintrust.h>

#include "shell/sponsor_text.h"
#include "shell/web_hosts.h"

namespace {

std::wstring FolderOf(const std::wstring& file) {
    const size_t slash = file.find_last_of(L"\\/");
    // "C:\a\b.exe" gives "C:\a"; a bare name gives the current folder.
    return slash == std::wstring::npos ? L"." : file.substr(0, slash);
}

// The signer's simple name from a verification's state, before it is closed.
std::wstring SignerNameFromState(HANDLE state) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
    if (!provider) return L"";
    CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    // Element 0 of the chain is the signer's own certificate, with its issuers after it.
    if (!signer || signer->csCertChain == 0 || !signer->pasCertChain || !signer->pasCertChain[0].pCert) return L"";
    wchar_t name[256] = {};
    CertGetNameStringW(signer->pasCertChain[0].pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, 256);
    // Returned as a copy, because the certificate belongs to the state that the caller closes
    // next.
    return name;
}

// WinVerifyTrust's status for the file, and its signer's name when the status is success.
LONG VerifyFile(const std::wstring& file, std::wstring* signerName) {
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof fileInfo;
    fileInfo.pcwszFilePath = file.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    // Selects which union member WinVerifyTrust reads, so it has to agree with pFile.
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    if (status == ERROR_SUCCESS && signerName) *signerName = SignerNameFromState(data.hWVTStateData);
    // The verify action leaves state allocated whatever its outcome, so the close call runs on
    // failure too. Its own result is dropped; the caller gets the status of the first call.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return status;
}

}  // namespace

bool DownloadToFile(const std::wstring& url, const std::wstring& file) {
    // Makes the download ask the server instead of taking a cached copy. The result is ignored, as
    // having no cache entry is normal.
    DeleteUrlCacheEntryW(url.c_str());
    return URLDownloadToFileW(nullptr, url.c_str(), file.c_str(), 0, nullptr) == S_OK;
}

bool VerifyAuthenticode(const std::wstring& file) {
    std::wstring signer;
    if (VerifyFile(file, &signer) != ERROR_SUCCESS) return false;
    // Any other valid signature is refused like an unsigned file.
    return !signer.empty() && signer == pv::gWebHostSettings.publisher;
}

DownloadResult DownloadVerified(const std::wstring& url, const std::wstring& file, const VerifiedDownloadSteps& steps) {
    if (!IsAllowedWebAddress(url) || !steps.download || !steps.verify) return DownloadResult::DownloadFailed;
    wchar_t temporary[MAX_PATH] = {};
    // Each download gets its own name, so two at once never share a file.
    if (!GetTempFileNameW(FolderOf(file).c_str(), L"pvd", 0, temporary)) return DownloadResult::DownloadFailed;
    DownloadResult result = DownloadResult::Placed;
    if (!steps.download(url, temporary))
        result = DownloadResult::DownloadFailed;
    else if (!steps.verify(temporary))
        result = DownloadResult::Refused;
    else if (!MoveFileExW(temporary, file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        result = DownloadResult::DownloadFailed;
    if (result != DownloadResult::Placed) DeleteFileW(temporary);
    return result;
}
