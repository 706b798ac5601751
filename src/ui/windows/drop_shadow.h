#pragma once

#include <windows.h>

#include <cstdint>
#include <map>

#include "ui/windows/shadow_kernel.h"

// Soft shadows: a layered, click-through window that follows a top-level window, and the
// same shadow painted straight into a DC around a rounded rectangle.
namespace Kestrix::Window {

namespace OuterShadow {

// Status bits of a DropShadow.
inline constexpr BYTE kShadowEnabled = 1;
inline constexpr BYTE kShadowShown = 2;
inline constexpr BYTE kShadowTargetVisible = 4;

// A layered, click-through window owned by a target window, and so stacked just above
// it: its image leaves the target's own area transparent, so the target shows through.
class DropShadow {
public:
    explicit DropShadow(HRGN region = nullptr, BYTE darkness = 150, BYTE sharpness = 5, signed char size = 50,
                        signed char offsetX = 5, signed char offsetY = 5, COLORREF colour = 0);
    virtual ~DropShadow() = default;
    DropShadow(const DropShadow&) = default;
    DropShadow& operator=(const DropShadow&) = default;

    // Creates the shadow window for `target`, shows it when the target is visible and
    // neither maximised nor minimised, and subclasses the target so that the shadow
    // follows it. False when the shadow window could not be made.
    bool Create(HWND target);
    // Renders the shadow for the target's current window rectangle and places it.
    void Update(HWND target);
    // Shadow pixels (top-down, (w + 2 size) x (h + 2 size), cleared by the caller) for
    // the target's region, or for `region` when one is set.
    void MakeShadow(std::uint32_t* pixels, HWND target, const RECT& targetRect) const;

    pv::ShadowParams Params() const;

    HRGN region;  // not owned; null = the target's window region
    HWND window = nullptr;
    BYTE status = 0;
    BYTE darkness;
    BYTE sharpness;
    signed char size;
    signed char offsetX;
    signed char offsetY;
    COLORREF colour;
};

}  // namespace OuterShadow

namespace SimpleShadow {

// The shadow of a rounded rectangle, blended straight into a DC for one paint.
class iDropShadow {
public:
    explicit iDropShadow(BYTE darkness = 150, BYTE sharpness = 20, signed char size = 50, signed char offsetX = 5,
                         signed char offsetY = 5, COLORREF colour = 0);
    virtual ~iDropShadow() = default;
    iDropShadow(const iDropShadow&) = default;
    iDropShadow& operator=(const iDropShadow&) = default;

    // Draws the shadow of the (width - 2) x (height - 2) rounded rectangle at (x + 1, y + 1).
    void Draw(HDC hdc, int x, int y, int width, int height, int radius);
    // Shadow pixels (top-down, (width + 2 size) x (height + 2 size), cleared by the
    // caller) for a width x height rounded rectangle of the stored corner radius.
    void MakeShadow(std::uint32_t* pixels, int x, int y, int width, int height) const;

    pv::ShadowParams Params() const;

    BYTE darkness;
    BYTE sharpness;
    signed char size;
    signed char offsetX;
    signed char offsetY;
    COLORREF colour;
    int cornerRadius = 0;
};

}  // namespace SimpleShadow

}  // namespace Kestrix::Window

// Registries keyed by the target window; entries of destroyed targets stay.
extern std::map<HWND, WNDPROC> gShadowTargetProcs;  // the target's procedure before the subclass
extern std::map<HWND, HWND> gShadowWindows;         // the target's shadow window
// A copy of a window's whole shadow record, kept by the windows that want it back.
extern std::map<HWND, Kestrix::Window::OuterShadow::DropShadow> gWindowShadows;

inline constexpr wchar_t kShadowWindowClass[] = L"Pavolet.UI.BackDropWnd.Shadow.Class";

// Registers the shadow window class; a second registration fails harmlessly.
ATOM RegisterShadowWindowClass();
// Destroys the shadow window on kMsgDestroyShadow.
LRESULT CALLBACK ShadowWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The subclass of a shadowed target: closes, moves and resizes the shadow with it, then
// hands the message on to the target's own procedure.
LRESULT CALLBACK ShadowTargetSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
