#pragma once

// The extension program "Pavolet.MCExtension.exe" in the resource folder, started by
// the launch command "Pavolet.MC.CraftingTable": downloaded when missing, and started
// only after its Authenticode signature has been verified.

#include <windows.h>

#include <string>

#include "shell/verified_download.h"

inline constexpr wchar_t kExtensionFileName[] = L"\\Pavolet.MCExtension.exe";
inline constexpr wchar_t kExtensionDownloadPath[] = L"/dl/Pavolet.MCExtension.exe";
inline constexpr wchar_t kExtensionWindowTitle[] = L"Pavolet.MCExtension";
inline constexpr wchar_t kExtensionFailedText[] =
    L"未正确的启动扩展.将进行重试.\n若多次重试仍出现本提示,请联系UP解决问题~\n(若窗口正常显示,请忽略本提示)";
inline constexpr wchar_t kExtensionFailedCaption[] = L"Error:File Incorrect";
inline constexpr int kExtensionMaxFailures = 3;

extern int gExtensionStartFailures;  // failed starts in this run; at 3 the command is silent

// The download and signature steps, replaceable so that tests start nothing.
using ExtensionProgramSteps = VerifiedDownloadSteps;
extern ExtensionProgramSteps gExtensionProgramSteps;

// Finished: started from the existing file, or given up. GoOn: the download failed or
// the program's window came up; the router goes on with its later tests.
enum class ExtensionOutcome { Finished, GoOn };

// `caller` owns the failure message boxes; the shell call is owned by the main window.
ExtensionOutcome RunExtensionProgram(HWND caller);
