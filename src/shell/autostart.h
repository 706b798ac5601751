#pragma once

#include <functional>
#include <string>

// Start with Windows: a REG_SZ value under HKCU "SOFTWARE\Microsoft\Windows\CurrentVersion\Run"
// named after the executable, holding its path in double quotes.

inline constexpr wchar_t kAutostartRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The value's name: the executable's file name with every ".exe" taken out.
std::wstring AutostartValueName(const std::wstring& exePath);
// The value's data: the path in double quotes, so a path with blanks starts the program.
std::wstring AutostartValueData(const std::wstring& exePath);

// The registry steps, replaceable so that tests can make one refuse. Each returns true
// when the registry holds what was asked afterwards.
struct AutostartRegistry {
    std::function<bool(const std::wstring& name, const std::wstring& data)> write;  // leaves an equal value alone
    std::function<bool(const std::wstring& name)> remove;                           // a missing value is removed
};
extern AutostartRegistry gAutostartRegistry;

// The Run value's data for `name`, read into a buffer sized for it; false when there is none.
bool ReadAutostartValue(const std::wstring& name, std::wstring& data);

// The "开机自启动" switch: autoboot 1 removes the value, 0 writes it; the setting changes only
// when the registry step succeeded. Any other autoboot does nothing. Returns 0.
int ToggleAutostart();
