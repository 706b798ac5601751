/*
 * Loads the hosts and publisher name from the user's registry into gWebHostSettings, falling back
 * to built-in values one by one. The strings have no lock, so loading must finish before other
 * threads read them.
 */
#include "shell/web_hosts.h"

#include <windows.h>

namespace pv {

WebHostSettings gWebHostSettings;

namespace {

constexpr wchar_t kSettingsKey[] = L"Software\\Pavolet";

// The REG_SZ value, or `fallback` when it is missing, empty or of another type.
std::wstring StringValue(const wchar_t* name, const std::wstring& fallback) {
    DWORD size = 0;
    // The size is in bytes with the terminator, so under 4 means an empty string.
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS ||
        size < 2 * sizeof(wchar_t))
        return fallback;
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_SZ, nullptr, value.data(), &size) !=
        ERROR_SUCCESS)
        return fallback;
    // Drops the terminator: "ab" arrives as 6 bytes, makes 3 characters and is cut to 2. Left in,
    // it would sit between host and path.
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value.empty() ? fallback : value;
}

}  // namespace

void LoadWebHostSettings() {
    gWebHostSettings.apiHost = StringValue(L"ApiHost", kApiHost);
    gWebHostSettings.downloadHost = StringValue(L"DownloadHost", kDownloadHost);
    gWebHostSettings.publisher = StringValue(L"Publisher", kDefaultPublisher);
}

}  // namespace pv
