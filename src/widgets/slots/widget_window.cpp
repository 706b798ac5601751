/*
 * Ties a widget window to its slot and keeps it below the other windows. TakeWidgetSlot stores the
 * slot number in the user data at creation, WidgetSlotOf reads it back, and DestroyWidgetWindow
 * sets it to 0, which means no slot. The remaining functions set the window's style and stacking
 * order and run the colour dialog.
 */
#include "widgets/slots/widget_window.h"

#include <commdlg.h>

#include <algorithm>

#include "ui/windows/message_pump.h"
#include "widgets/slots/slot_file.h"

int WidgetSlotOf(HWND hwnd) {
    if (!hwnd) return 0;
    const int slot = static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return pv::IsWidgetSlot(slot) ? slot : 0;
}

bool TakeWidgetSlot(HWND hwnd, const CREATESTRUCTW* create) {
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    // The creation parameter is the slot number itself, not a pointer to one.
    const int slot = static_cast<int>(reinterpret_cast<INT_PTR>(create->lpCreateParams));
    if (!pv::IsWidgetSlot(slot)) return false;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, slot);
    return true;
}

void DestroyWidgetWindow(HWND hwnd, UINT_PTR timer) {
    KillTimer(hwnd, timer);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
}

void MakeBottomToolWindow(HWND hwnd, LONG_PTR extraExStyle) {
    const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                      (ex & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW | extraExStyle);
    // SWP_FRAMECHANGED makes the window take up the style just set.
    SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PutWidgetAtBottom(HWND hwnd) {
    SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ShowWidgetAtBottom(HWND hwnd) {
    PumpMessagesFor(5);
    // Messages handled during the wait may have destroyed the window.
    if (!IsWindow(hwnd)) return;
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    PutWidgetAtBottom(hwnd);
    UpdateWindow(hwnd);
}

std::uint32_t AskWidgetColour(HWND owner, std::uint32_t& lastColour, std::array<std::uint32_t, 16>& customColours) {
    COLORREF custom[16];
    std::copy(customColours.begin(), customColours.end(), custom);
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.rgbResult = lastColour;
    choose.lpCustColors = custom;
    choose.Flags = CC_RGBINIT;
    if (ChooseColorW(&choose)) lastColour = choose.rgbResult;
    // The custom colours are copied back even after a cancel, so edits to them are kept.
    std::copy(custom, custom + 16, customColours.begin());
    return lastColour;
}
