#include "ui/util/data_paths.h"

#include <io.h>
#include <cstring>
#include <cwchar>

#include "ui/util/folders.h"
#include "ui/util/text_util.h"

DataPaths gDataPaths;

void BuildDataPaths() {
    wchar_t root[260] = {};
    char rootA[260] = {};
    GetAppDataShortPathW(root);
    GetAppDataShortPathA(rootA);
    BuildDataPathsUnder(root, rootA);
}

void BuildDataPathsUnder(const wchar_t* appDataRoot, const char* appDataRootA) {
    DataPaths& d = gDataPaths;
    d = DataPaths{};
    // Long roots are cut to leave room for the longest suffix.
    wcsncpy(d.appDataRoot, appDataRoot, 259);
    wcsncpy(d.dataRoot, appDataRoot, 259 - 24);
    strncpy(d.dataRootA, appDataRootA, 259 - 24);
    wcscat(d.dataRoot, L"\\Pavolet");
    strcat(d.dataRootA, "\\Pavolet");
    for (wchar_t* copy : {d.dataRootSlash, d.reslibDir, d.settingsFile, d.componentsDir, d.cardsDir})
        wcscpy(copy, d.dataRoot);
    strcpy(d.settingsFileA, d.dataRootA);
    strcpy(d.componentsDirA, d.dataRootA);
    wcscat(d.componentsDir, L"\\Components");
    strcat(d.componentsDirA, "\\Components");
    wcscat(d.cardsDir, L"\\Cards");
    wcscat(d.settingsFile, L"\\Pavolet.kxs");
    strcat(d.settingsFileA, "\\Pavolet.kxs");
    wcscat(d.reslibDir, L"\\reslib");
    ReplaceAllInBuffer(d.dataRootSlash, 260, L"\\", L"/");
    if (_waccess(d.dataRoot, 0) != 0) CreateDirectoryTree(d.dataRootSlash);
}
