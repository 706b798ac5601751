#pragma once

// Programs fetched from the maker's service: downloaded to a temporary file beside
// their place, checked, and only then moved into place. Nothing else is ever run.

#include <functional>
#include <string>

// The steps that reach outside the program, replaceable so that tests start nothing.
struct VerifiedDownloadSteps {
    // Drops the address from the internet cache, then URLDownloadToFileW.
    std::function<bool(const std::wstring& url, const std::wstring& file)> download;
    // A valid Authenticode signature by the trusted publisher.
    std::function<bool(const std::wstring& file)> verify;
};

bool DownloadToFile(const std::wstring& url, const std::wstring& file);

// True when the file carries a valid Authenticode signature (generic verify action)
// whose signer's name is the publisher of gWebHostSettings.
bool VerifyAuthenticode(const std::wstring& file);

enum class DownloadResult { Placed, DownloadFailed, Refused };

// Downloads `url` to a temporary file in `file`'s folder, verifies it and moves it onto
// `file`. A download that fails any step is deleted and `file` is left as it was.
// Only https addresses (and http to 127.0.0.1) are fetched.
DownloadResult DownloadVerified(const std::wstring& url, const std::wstring& file, const VerifiedDownloadSteps& steps);
