#pragma once

#include <windows.h>
#include <d2d1.h>

#include <array>
#include <memory>

#include "ui/controls/tarnel_button.h"
#include "ui/controls/tarnel_panel.h"

// The recovery window the start after a crash opens instead of restoring the widgets: it
// checks the widget files rewritten most often and offers to remove the broken ones.

struct CrashScanEntry {
    const wchar_t* name;  // appended to the Components folder, leading backslash included
    bool broken;
};
// The files checked, in the order shown.
extern std::array<CrashScanEntry, 4> kCrashScanFiles;

extern Kestrix::tarnel::D2DKestrixPanel gCrashPanel;
extern int gCrashRecoveryDone;       // 1 once "确定" was pressed: the final notice shows
extern int gCrashBrokenRowsPainted;  // red rows painted so far in this run
extern std::shared_ptr<Kestrix::tarnel::TarnelButton> gCrashConfirmButton;
extern std::shared_ptr<Kestrix::tarnel::TarnelButton> gCrashFolderButton;

// A widget file is broken when it exists and its text holds no "}".
bool IsCrashScanFileBroken(const char* path);
// Marks every entry of kCrashScanFiles from the Components folder.
void ScanCrashFiles();

void OpenCrashWindow();
LRESULT CALLBACK CrashWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PaintCrashWindow(HWND hwnd, ID2D1RenderTarget* target);
// Removes the broken files, clears the crash mark and starts the program afresh.
void ConfirmCrashRecovery(HWND window);
void OpenComponentsFolder();
