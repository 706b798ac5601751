#pragma once

#include <string>

// The settings kept in "Pavolet.kxs" (section "Main", one object).
struct AppSettings {
    int hidemin = 0;                // start with the main window hidden
    int autoboot = 0;               // autostart entry wanted
    int hideico = 0;                // tray entry without its icon from the next start
    wchar_t ud[40] = L"zny!CEYO";   // the card-lock password in its stored form
    int crashState = 0;             // 1: the last run ended in the crash handler
};

extern AppSettings gAppSettings;
extern int gStoredVersion;    // version found in the file
extern int kAppVersion;       // version SaveSettings writes (1017)
extern double gMcWidgetScale; // scale of the chest screen
extern bool gMcWidgetEffects; // chest animation and sounds
extern int gRandomSlot;       // drawn once at start-up

inline constexpr int kCurrentAppVersion = 1017;

// The whole settings file text as it is written (wide, '\n' line ends).
std::wstring FormatSettingsText();
// Rewrites the settings file; false when it could not be written (nothing shown).
bool WriteSettingsFile();
// Rewrites the settings file; tells the user when that failed.
void SaveSettings();
// Writes a settings file of version 0 when there is none yet.
void CreateSettingsFileIfMissing();
// Reads the six colour keys into gThemePalette; missing keys keep their values.
void LoadThemeColours();
// Reads the settings file's keys into gAppSettings and the version and widget globals.
void ReadSettingsFile();
