#pragma once

// The desktop hotbar's two files in the Components folder: its settings
// "Pavolet_MCWidgets_Hotbar.kxs" (code page 936) and the nine presets of the row
// "Pavolet_MC_LoadCache.kxs" (UTF-8). No window needed.

#include <string>
#include <vector>

inline constexpr wchar_t kHotbarFileName[] = L"\\Pavolet_MCWidgets_Hotbar.kxs";
inline constexpr wchar_t kHotbarPresetsFileName[] = L"\\Pavolet_MC_LoadCache.kxs";
inline constexpr int kHotbarPresetCount = 10;  // preset 0 is never used
inline constexpr int kHotbarSlotCount = 9;

struct HotbarSettings {
    int enable = 1;  // 0 after "关闭": the bar does not come back at the next start
    int x = 200, y = 200;
    int z = 2;       // 0 bottom, 2 topmost, anything else leaves the z-order alone
    int tsz = 50;
    int Hp = 0;      // 1: the scene is shown
    int custom = 0;  // hunger scene: -1 battery, above 1 the loop length in seconds
    int xpFntSz = 12;
    std::wstring xpFnt = L"Mojang";
    int xpType = 0;
};

extern HotbarSettings gHotbarSettings;
// Ten rows of slot texts; presets 1 to 9 belong to the digit keys.
using HotbarPresets = std::vector<std::vector<std::wstring>>;
extern HotbarPresets gHotbarPresets;

std::wstring HotbarFilePath();
std::wstring HotbarPresetsFilePath();

// The settings file's text (wide, '\n' line ends).
std::wstring FormatHotbarSettingsText(const HotbarSettings& settings);
// Fills the settings from the file: absent or mistyped keys keep their values. False
// when the file cannot be read as a hotbar file.
bool ReadHotbarSettings(HotbarSettings& settings);
// True for a font name the unquoted "xpFnt" value can carry and read back as text.
bool IsStorableHotbarFontName(const std::wstring& name);

// The presets file's bytes (UTF-8), one "OriObject" line per preset 0 to 9.
std::string FormatHotbarPresetsText(const HotbarPresets& presets);
// Reads the presets file into ten rows (all empty when it is missing).
HotbarPresets ReadHotbarPresets();

// Writes the settings file (the failure notice on error, the old file kept), then the
// presets. False when a file could not be written.
bool SaveHotbarSettings();
bool SaveHotbarPresets();
// Reads both files into gHotbarSettings and gHotbarPresets.
void ReadHotbarFiles();
