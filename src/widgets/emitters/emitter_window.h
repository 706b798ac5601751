#pragma once

// Emitter windows: short, borderless, topmost, layered effects that draw their particles
// for about one to two seconds and then destroy themselves.

#include <windows.h>

#include <string>

#include "ui/windows/window_descriptor.h"
#include "widgets/emitters/emitter_step.h"

inline constexpr wchar_t kEmitterTitle[] = L"Pavolet.emitter";
inline constexpr wchar_t kEmitterClass[] = L"Pavolet.Class.emitter";
inline constexpr UINT_PTR kEmitterTimer = 1;  // 10 ms, one animation step
inline constexpr std::size_t kEmitterKindCapacity = 260;

// The emitter being opened: its kind (cut to 259 characters) and its descriptor.
struct EmitterRequest {
    std::wstring kind;
    WindowDescriptor descriptor;
};
extern EmitterRequest gEmitterRequest;
// 0 while an emitter window is being made, 1 once the last one made was set up.
extern BYTE gEmitterReady;

// Opens an emitter of the kind over the rectangle; CreateWindowFromDescriptor's result.
int OpenEmitterWindow(int x, int y, int width, int height, const wchar_t* kind);
// The descriptor's create callback: a window owning a new record of the requested kind.
HWND CreateEmitterInstance();
LRESULT CALLBACK EmitterWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
