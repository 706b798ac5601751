/*
 * Switches starting with Windows on and off through one registry value of the current user.
 * ToggleAutostart chooses the step from the autoboot setting and calls it through
 * gAutostartRegistry, whose default steps are the two local functions here. A step's true result
 * is what allows the setting to flip.
 */
#include "shell/autostart.h"

#include <windows.h>

#include "shell/settings.h"
#include "ui/util/module_path.h"
#include "ui/util/text_util.h"

namespace {

bool WriteRunValue(const std::wstring& name, const std::wstring& data) {
    std::wstring stored;
    if (ReadAutostartValue(name, stored) && stored == data) return true;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kAutostartRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // REG_SZ sizes are in bytes and include the terminator: 10 characters give 22.
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    const LONG result =
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool RemoveRunValue(const std::wstring& name) {
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, kAutostartRunKey, 0, KEY_SET_VALUE, &key);
    // Without the key there can be no value either, so the removal counts as done.
    if (opened == ERROR_FILE_NOT_FOUND) return true;
    if (opened != ERROR_SUCCESS) return false;
    const LONG result = RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

}  // namespace

AutostartRegistry gAutostartRegistry{WriteRunValue, RemoveRunValue};

// Renaming the executable changes this name, so an entry written under the old one is no longer
// found.
std::wstring AutostartValueName(const std::wstring& exePath) {
    std::wstring name = FileNameFromPath(exePath);
    ReplaceAll(name, L".exe", L"");
    return name;
}

std::wstring AutostartValueData(const std::wstring& exePath) { return L"\"" + exePath + L"\""; }

bool ReadAutostartValue(const std::wstring& name, std::wstring& data) {
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kAutostartRunKey, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return false;
    // The first call only measured. 22 bytes give 11 characters plus one spare, and the second
    // call is told the enlarged size.
    std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, kAutostartRunKey, name.c_str(), RRF_RT_REG_SZ, nullptr, buffer.data(),
                     &bytes) != ERROR_SUCCESS)
        return false;
    // Cuts the trailing nulls; with them left in, WriteRunValue would find equal texts different.
    buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
    data = buffer;
    return true;
}

int ToggleAutostart() {
    // A reference, so the assignments below change the setting itself; the settings file is not
    // written here.
    int& autoboot = gAppSettings.autoboot;
    if (autoboot != 0 && autoboot != 1) return 0;
    const std::wstring exe = pv::ExecutablePath();
    if (exe.empty()) return 0;
    const std::wstring name = AutostartValueName(exe);
    if (autoboot == 1) {
        if (gAutostartRegistry.remove && gAutostartRegistry.remove(name)) autoboot = 0;
    } else {
        if (gAutostartRegistry.write && gAutostartRegistry.write(name, AutostartValueData(exe))) autoboot = 1;
    }
    return 0;
}
