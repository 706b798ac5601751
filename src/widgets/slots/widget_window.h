#pragma once

// What the calendar and clock windows share: the slot kept in the user data, a tool
// window kept at the bottom of the stack, the colour dialog with its remembered colours.

#include <windows.h>

#include <array>
#include <cstdint>

// The slot from the window's user data, or 0 for a window that holds none.
int WidgetSlotOf(HWND hwnd);
// WM_CREATE: the creation parameter becomes the user data; false when it is no slot.
bool TakeWidgetSlot(HWND hwnd, const CREATESTRUCTW* create);
// Cut loose from its slot first, so that the messages of its own destruction change no record.
void DestroyWidgetWindow(HWND hwnd, UINT_PTR timer);

// A tool window (plus `extraExStyle`), off the taskbar, sent to the bottom.
void MakeBottomToolWindow(HWND hwnd, LONG_PTR extraExStyle);
// Shown without activation at the bottom, as the widgets are whenever they are shown.
void ShowWidgetAtBottom(HWND hwnd);
void PutWidgetAtBottom(HWND hwnd);

// The colour dialog owned by the widget, opened at the last colour it gave; a confirmed
// colour becomes that last colour. Returns the last colour, confirmed or not.
std::uint32_t AskWidgetColour(HWND owner, std::uint32_t& lastColour, std::array<std::uint32_t, 16>& customColours);
