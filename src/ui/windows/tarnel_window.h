#pragma once

#include <windows.h>
#include <d2d1.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/controls/tarnel_panel.h"

// A top-level window drawn with Direct2D in logical units and made of tarnel controls in
// its own panel. Every tarnel window shares TarnelWindowProc, which finds the handler of
// the window's class in gTarnelHandlers.
class TarnelWindow {
public:
    BYTE closeOnDeactivate = 0;  // destroyed when another window becomes active
    BYTE keepTopmost = 0;        // HWND_TOPMOST on every position change
    int cornerRadius = 0;        // logical radius of the window region; 0 = rectangular
    HINSTANCE hInstance = nullptr;
    const wchar_t* title = L"Tarnel.Class.Unknown";
    const wchar_t* className = L"Tarnel.Unknown";
    WNDPROC wndProc;
    const wchar_t* iconName = nullptr;
    COLORREF backgroundColor = 0xF4F4F4;
    DWORD style = WS_OVERLAPPEDWINDOW;
    int showCommand = SW_SHOW;
    int x = static_cast<int>(CW_USEDEFAULT), y = 0, width = 400, height = 200;  // device pixels
    int frameMode = 0;  // 0 normal; 1 frame stripped at creation; 2 own borderless frame, 5-pixel edges
    HWND hwnd = nullptr;
    void (*afterShow)() = nullptr;
    BYTE notifyMainWindow = 1;
    BYTE requireMainWindow = 0;
    HWND (*createCallback)() = nullptr;
    Kestrix::tarnel::D2DKestrixPanel* panel;  // owned
    void (*paintFunction)(HWND, ID2D1RenderTarget*) = nullptr;

    TarnelWindow();
    ~TarnelWindow();
    TarnelWindow(const TarnelWindow&) = delete;
    TarnelWindow& operator=(const TarnelWindow&) = delete;

    // Stores the place, size and names (y is always 0) and serves the class from now on.
    void Init(int x, int y, int width, int height, const wchar_t* className, const wchar_t* title);
    // 1 made and shown, 0 the window could not be made, -1 no procedure or no main window
    // where one is required.
    int Create();
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Repaint(HWND window) const;
    // Takes back the shares of this window's animating controls, with timers 10 and 11.
    void StopAnimations(HWND window) const;
    // Runs timer 11 while a control of this window animates, and only then.
    void KeepAnimationTimer(HWND window) const;
    LRESULT HitTestOwnFrame(HWND window, LPARAM lParam) const;

    std::shared_ptr<TarnelWindow*> alive_;  // shared with the handlers this object registered
};

using TarnelHandler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
// The handler of each tarnel window class; the last Init for a name wins.
extern std::map<std::wstring, TarnelHandler> gTarnelHandlers;

LRESULT CALLBACK TarnelWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
