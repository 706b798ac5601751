#pragma once

#include <windows.h>

#include <functional>

// The record every secondary top-level window is made from. Sizes are device pixels:
// callers scale logical sizes by gDpiScale before filling it; the creator never scales.
// Descriptors own nothing: the texts and functions they point to live for the whole run.
struct WindowDescriptor {
    HINSTANCE hInstance = nullptr;
    const wchar_t* title;
    const wchar_t* className;
    WNDPROC wndProc;
    const wchar_t* iconName = nullptr;  // big and small icon, from hInstance
    COLORREF backgroundColor;           // colour of the class background brush
    DWORD style;
    int showCommand;
    int x;
    int y;
    int width;
    int height;
    int borderless;     // 1: caption and frame stripped, made a tool window after creation
    HWND hwnd = nullptr;  // out: the window CreateWindowExW made last from this record
    void (*afterShow)();  // runs right after ShowWindow
    BYTE notifyMainWindow;   // post kMsgNotifyMainWindow to the running main window first
    BYTE requireMainWindow;  // with notifyMainWindow: give up when no main window runs
    HWND (*createCallback)();  // makes the window instead of CreateWindowExW; hwnd stays as it was

    WindowDescriptor();
};

// Registers the class (a class already registered is fine), announces the window to
// the main window when asked, creates, shows and initialises it (kMsgWindowCreated, sent).
// 1: made and initialised; 0: the window could not be made; -1: no procedure, or the
// main window is required but not running.
int CreateWindowFromDescriptor(WindowDescriptor& descriptor);
// The same, with `beforeShow` run on the new window once its frame is set, before it is shown.
int CreateWindowFromDescriptor(WindowDescriptor& descriptor, const std::function<void(HWND)>& beforeShow);
