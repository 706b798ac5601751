#pragma once

#include <string>

// Where the program's web links and requests go. The hosts are settings of this build,
// kept here in one place; the paths after them are fixed by the pages that use them.
// The placeholders below name no real service: set them for a release.
namespace pv {

inline constexpr wchar_t kDocumentationHost[] = L"https://docs.pavolet.example";  // manual, first-run links
inline constexpr wchar_t kApiHost[] = L"https://api.pavolet.example";             // sponsor lists
inline constexpr wchar_t kDownloadHost[] = L"https://dl.pavolet.example";         // updater, extension, sounds
inline constexpr wchar_t kFeedbackFormAddress[] = L"https://pavolet.example/feedback";
inline constexpr wchar_t kSupportPageAddress[] = L"https://pavolet.example/support";  // donations
inline constexpr wchar_t kForumAddress[] = L"https://forum.pavolet.example";
inline constexpr wchar_t kCodeHostingHost[] = L"https://code.pavolet.example";  // credits' code pages
inline constexpr wchar_t kProjectSiteAddress[] = L"https://pavolet.example";      // about page

// The publisher whose signature a downloaded program must carry.
inline constexpr wchar_t kDefaultPublisher[] = L"Marvesta";

// The hosts of the program's own requests and the publisher it trusts: the REG_SZ values
// "ApiHost", "DownloadHost" and "Publisher" under HKCU "Software\Pavolet" when set, else
// the built-in ones. Read once at start-up, before any thread starts; never written.
struct WebHostSettings {
    std::wstring apiHost = kApiHost;
    std::wstring downloadHost = kDownloadHost;
    std::wstring publisher = kDefaultPublisher;
};
extern WebHostSettings gWebHostSettings;
void LoadWebHostSettings();

// A host followed by a path that begins with '/'.
inline std::wstring WebAddress(const wchar_t* host, const wchar_t* path) { return std::wstring(host) + path; }
inline std::wstring DocumentationAddress(const wchar_t* path) { return WebAddress(kDocumentationHost, path); }
inline std::wstring ApiAddress(const wchar_t* path) { return gWebHostSettings.apiHost + path; }
inline std::wstring DownloadAddress(const wchar_t* path) { return gWebHostSettings.downloadHost + path; }
inline std::wstring FeedbackFormAddress() { return kFeedbackFormAddress; }
inline std::wstring SupportPageAddress() { return kSupportPageAddress; }
inline std::wstring ForumAddress() { return kForumAddress; }
inline std::wstring CodeHostingAddress(const wchar_t* path) { return WebAddress(kCodeHostingHost, path); }
inline std::wstring ProjectSiteAddress() { return kProjectSiteAddress; }

}  // namespace pv
