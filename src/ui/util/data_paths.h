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

enum class DataPathsResult {
    Built,
    NoRoot,   // the application-data folder could not be found
    TooLong,  // a path would not fit its 260 characters
};

// Fills gDataPaths below the user's roaming application-data folder and creates
// the data folder when it is missing. On failure gDataPaths is left empty.
DataPathsResult BuildDataPaths();
// The same below a given folder (both forms of one path).
DataPathsResult BuildDataPathsUnder(const wchar_t* appDataRoot, const char* appDataRootA);
// What the user is told when the paths could not be built.
const wchar_t* DataPathsFailureText(DataPathsResult result);
