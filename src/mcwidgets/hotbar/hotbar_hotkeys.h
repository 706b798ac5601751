#pragma once

// The hotbar's three system-wide hot keys (1 hide or show, 2 pin, 3 chest): the list in
// memory, its file "Pavolet_Universal_Hotkey.kxs" (UTF-8), their registration on the
// hotbar window and the small settings window "Settings" that records new ones.

#include <windows.h>
#include <d2d1.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/tarnel_button.h"
#include "ui/controls/tarnel_panel.h"
#include "ui/windows/window_descriptor.h"

inline constexpr wchar_t kHotkeyFileName[] = L"\\Pavolet_Universal_Hotkey.kxs";
inline constexpr wchar_t kHotkeySettingsClass[] = L"Pavolet.tarnel.Normal.Class.1";
inline constexpr wchar_t kHotkeySettingsTitle[] = L"Settings";

// Each entry: the parts in the order pressed ("CTRL", "ALT", "SHIFT", one character, "ENTER")
// or one empty part for no combination. Entry i is hot key i + 1.
using HotkeyEntry = std::vector<std::wstring>;
extern std::vector<HotkeyEntry> gHotbarHotkeys;
extern BYTE gHotkeyFieldsPending;
extern WindowDescriptor gHotkeySettingsDescriptor;
extern Kestrix::tarnel::D2DKestrixPanel* gHotkeySettingsPanel;
extern std::shared_ptr<Kestrix::tarnel::TarnelHotKey> gHideHotkeyField, gPinHotkeyField, gChestHotkeyField;
extern std::shared_ptr<Kestrix::tarnel::TarnelButton> gHotkeyConfirmButton;

// The system calls, replaced by recorders in tests.
extern std::function<BOOL(HWND, int, UINT, UINT)> gRegisterHotKey;
extern std::function<BOOL(HWND, int)> gUnregisterHotKey;

std::wstring HotkeyFilePath();
// The file's text for a list (wide; UTF-8 on disk).
std::wstring FormatHotbarHotkeys(const std::vector<HotkeyEntry>& entries);
// Modifiers and key of an entry: CTRL 2, ALT 1, SHIFT 4, "ENTER" VK_RETURN, any other
// part the code of its first character; an entry with an empty first part gives 0, 0.
void HotkeyCombination(const HotkeyEntry& entry, UINT& modifiers, UINT& key);
// "CTRL+H" for the notices.
std::wstring HotkeyText(const HotkeyEntry& entry);

// The list from the file: the first object, when it is "HotBarKeys"; its nested objects
// in order, each member a part (a value that is not a text gives "").
void LoadHotbarHotkeys();
bool SaveHotbarHotkeys();
// Registers every entry on the window; the entries the system refused (a combination,
// not an empty entry), by position.
std::vector<int> RegisterHotbarHotkeys(HWND hotbar);
void ApplyHotbarHotkeys(HWND settings);
void OpenHotkeySettings();
LRESULT CALLBACK HotkeySettingsWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PaintHotkeySettings(HWND hwnd, ID2D1RenderTarget* target);
