#pragma once

// The maker's updater "Tollandor.exe", a sibling program kept in its own folder under
// the application-data folder: fetched when missing, checked, then started at every
// start and on "检查更新".

#include <windows.h>

#include "shell/verified_download.h"

struct TollandoPaths {
    wchar_t tollandoRoot[260] = {};  // appDataRoot\Marvesta\Tollando
    wchar_t updaterDir[260] = {};    // tollandoRoot\App
};
extern TollandoPaths gTollandoPaths;

inline constexpr wchar_t kUpdaterFileName[] = L"\\Tollandor.exe";
inline constexpr wchar_t kUpdaterDownloadPath[] = L"/Update/Tollandor.exe";
inline constexpr wchar_t kUpdaterStartupParameters[] = L"{\"project\":\"pavolet\"}";
inline constexpr wchar_t kUpdaterManualParameters[] = L"{\"project\":\"pavolet_manual\"}";
inline constexpr wchar_t kUpdateFailedTitle[] = L"下载失败!";
inline constexpr wchar_t kUpdateFailedText[] =
    L"当前无法下载.\n请检查网络连接以及服务器是否可用,\n稍后再试可能会解决问题.(若更新器成功打开请忽略)";

// The download and signature steps of the updater, replaceable for tests.
extern VerifiedDownloadSteps gUpdaterSteps;

// Fills gTollandoPaths below gDataPaths.appDataRoot and creates the folders that are
// missing; false (and empty paths) when they would not fit.
bool BuildTollandoPaths();

// Thread procedures, each run once; the parameter is ignored.
DWORD WINAPI StartupUpdateThread(LPVOID);
DWORD WINAPI ManualUpdateThread(LPVOID);

// "检查更新": the paths, then the manual check on its own thread.
void CheckForUpdates();
