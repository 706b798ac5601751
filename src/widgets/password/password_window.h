#pragma once

// The close password: a full-screen keypad over the blurred desktop that asks for the
// six-digit card-lock PIN, or for a new one while none is stored.

#include <windows.h>

#include <array>
#include <string>

inline constexpr wchar_t kPasswordTitle[] = L"Pavolet.Password";
inline constexpr wchar_t kPasswordClass[] = L"Pavolet.Class.Password";

struct PasswordKeyRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct PasswordBackdrop {
    HBITMAP bitmap = nullptr;  // the desktop blurred at 1/8 of the window's size
    bool ready = false;
};

extern std::wstring gTypedPin;          // 0 to 6 digits
extern int gPasswordSetMode;            // 1 while a new PIN is asked for
extern BYTE gPasswordVerified;          // 1 once the typed PIN was accepted
// Index 0 the backspace key, 1 + d the digit d; recorded at every paint.
extern std::array<PasswordKeyRect, 11> gPasswordKeyRects;
extern PasswordBackdrop gPasswordBackdrop;
extern BYTE gPasswordBackdropArmed;     // set once the settings are read

// Opens the window and returns 0 once it has gone; gPasswordVerified tells the outcome.
int RunPasswordWindow();
LRESULT CALLBACK PasswordWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PaintPasswordWindow(HWND hwnd, HDC dc);
void DrawPasswordKey(int key, int x, int y, HDC dc);
void HandlePasswordMouse(HWND hwnd, LPARAM lParam);
void VerifyPassword(HWND hwnd);
void FadeInPasswordWindow();

// Fills the router's "Pavolet.Password" and the locked notes' password hook.
void ConnectClosePassword();
