#pragma once

// The per-user folder layout, built once at start-up.
struct DataPaths {
    wchar_t appDataRoot[260] = {};   // short roaming application-data folder ("%Appdata%")
    wchar_t dataRoot[260] = {};      // appDataRoot\Pavolet
    char dataRootA[260] = {};        // the same, narrow
    wchar_t dataRootSlash[260] = {}; // dataRoot with '/' separators
    wchar_t componentsDir[260] = {}; // widget files
    char componentsDirA[260] = {};
    wchar_t cardsDir[260] = {};
    wchar_t reslibDir[260] = {};     // icon font file, extension program, sounds
    wchar_t settingsFile[260] = {};  // Pavolet.kxs
    char settingsFileA[260] = {};
};

extern DataPaths gDataPaths;

// Fills gDataPaths below the user's roaming application-data folder and creates
// the data folder when it is missing.
void BuildDataPaths();
// The same below a given folder (both forms of one path).
void BuildDataPathsUnder(const wchar_t* appDataRoot, const char* appDataRootA);
