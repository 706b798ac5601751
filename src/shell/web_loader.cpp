/*
 * Fetches a web address through WinINet and returns its body as UTF-16 text. The address is
 * checked before a session is opened, and the body is read only once the status is known to be
 * 200. The bytes are gathered first and decoded together at the end.
 */
#include "shell/web_loader.h"

#include <windows.h>
#include <wininet.h>

#include "shell/sponsor_text.h"

namespace {

// Closes its handle at scope exit, which covers the early returns and the catch path in
// LoadWebPage. Copying is deleted because two owners would close one handle twice.
class InternetHandle {
public:
    explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
    ~InternetHandle() {
        if (handle_) InternetCloseHandle(handle_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HINTERNET handle_;
};

// A failed query gives 0, which the caller's comparison with 200 rejects like any other bad
// status.
DWORD StatusCode(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
    return status;
}

std::wstring FromUtf8(const std::string& bytes) {
    if (bytes.empty()) return L"";
    // The first call only measures and the second fills the string. Decoding waits for the whole
    // body because a multi-byte character may straddle two reads.
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text;
}

}  // namespace

std::wstring LoadWebPage(const std::wstring& url) {
    if (!IsAllowedWebAddress(url)) return kWebPageErrorText;
    try {
        InternetHandle session(InternetOpenW(L"WebPageLoader/1.0", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
        if (!session) return kWebPageErrorText;
        InternetHandle request(InternetOpenUrlW(session.Get(), url.c_str(), nullptr, 0,
                                                INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
        // An error page is never read as the list it stands in for.
        if (!request || StatusCode(request.Get()) != 200) return kWebPageErrorText;
        std::string bytes;
        char buffer[4096];
        DWORD read = 0;
        while (InternetReadFile(request.Get(), buffer, sizeof buffer - 1, &read) && read > 0) bytes.append(buffer, read);
        return FromUtf8(bytes);
    } catch (...) {
        return kWebPageErrorText;
    }
}
