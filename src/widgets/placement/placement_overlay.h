#pragma once

// The placement overlay: a full-screen tool window over the desktop on which the user
// drags the rectangle of a new sticky note or clock. The request travels in
// gPlacementRequest from the opener through the overlay to the widget's creator.
// Every size here is in device pixels.

#include <windows.h>

#include <string>

#include "ui/windows/window_descriptor.h"

inline constexpr int kPlacementIdle = 0;
inline constexpr int kPlacementDragging = 1;
inline constexpr int kPlacementPlaced = 2;

// A drag smaller than this on either side places nothing; the drag goes on.
inline constexpr int kPlacementMinimumSide = 20;

inline constexpr wchar_t kPlacementTitle[] = L"Pavolet.Parachute";
inline constexpr wchar_t kPlacementClass[] = L"Pavolet.Parachute.Class";
inline constexpr wchar_t kPlacementHint[] = L"拖拽鼠标以在区域内放置组件.";

struct PlacementRequest {
    const wchar_t* kind = nullptr;     // note kind ("T1", "PAPER1", ...); null for the plain note and a clock
    const wchar_t* subKind = nullptr;  // "NULL" or "innerCards"
    const wchar_t* data = nullptr;     // "NULL" or the component document of "innerCards"
    const wchar_t* target = L"NULL";   // "NULL" a sticky note, "Clock" a clock; compared by content
    int dragStartX = 0;                // client coordinates, which are screen coordinates here
    int dragStartY = 0;
    int dragWidth = 100;               // negative while the cursor is left of or above the start
    int dragHeight = 100;
    int dragState = kPlacementIdle;
    double bannerHeight = 0.0;
    int bannerFrame = 1;
    BYTE frameCached = 0;              // 1 when cachedFrame holds the finished background
    HBITMAP cachedFrame = nullptr;

    // OpenPlacementOverlay keeps its own copies of the texts, so an opener's buffer
    // may go away while the overlay is up.
    std::wstring kindText, subKindText, dataText;
};

extern PlacementRequest gPlacementRequest;
// The descriptor the openers without one of their own pass to OpenPlacementOverlay.
extern WindowDescriptor gPlacementDescriptor;

// The creators the overlay hands the rectangle to; tests put recorders here. The note
// creator (CreateNewStickyNote) reads the kind, sub-kind and data from gPlacementRequest.
// Unset, the placement makes nothing.
using NoteCreator = void (*)(int x, int y, int width, int height);
using ClockCreator = void (*)(int x, int y, int size);
extern NoteCreator gPlacementNoteCreator;
extern ClockCreator gPlacementClockCreator;  // filled by the clocks
// True, once the user was told, when no clock can be added: the overlay then stays shut.
using ClockRefusal = bool (*)();
extern ClockRefusal gPlacementClockRefused;  // filled by the clocks

// Stores the request (target "NULL", a sticky note), fills the descriptor and creates the
// overlay hidden; its first complete frame shows it. The result of CreateWindowFromDescriptor.
int OpenPlacementOverlay(WindowDescriptor& descriptor, const wchar_t* kind, const wchar_t* subKind,
                         const wchar_t* data);
// The gallery's clock entry: target "Clock", no kind, from a fresh descriptor; 0 without
// an overlay when the clocks refuse another one.
int OpenClockPlacementOverlay();

// The overlay's after-show hook: no cached frame, no banner, no drag.
void ResetPlacementDrag();
// One frame: the cached background and the drag rectangle, or the desktop and the banner
// drawn from scratch (then cached).
void PaintPlacementOverlay(HWND hwnd, HDC hdc);
LRESULT CALLBACK PlacementOverlayWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
