/*
 * Runs a full-screen modal keypad that either checks a typed six-digit PIN against the stored one
 * or takes a new PIN when none is stored. RunPasswordWindow resets the shared state, reads the
 * stored form and loops until WM_DESTROY. Keyboard and mouse both feed gTypedPin through TypeDigit
 * and RemoveDigit; the sixth digit leads to VerifyPassword or, in set mode, to a confirm button
 * and StoreNewPin. Painting records the key rectangles that the mouse handling tests, so hit
 * testing follows the last paint. Callers learn the outcome from gPasswordVerified, not from the
 * return value.
 */
#include "widgets/password/password_window.h"

#include <windowsx.h>

#include "markup/kxs_document.h"
#include "shell/launch_router.h"
#include "shell/settings.h"
#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/desktop_picture.h"
#include "ui/drawing/gdi_buffers.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/drawing/supersampled_buttons.h"
#include "ui/messages.h"
#include "ui/util/data_paths.h"
#include "ui/windows/modal_loop.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/window_animations.h"
#include "ui/windows/window_descriptor.h"
#include "widgets/notes/note_actions.h"
#include "widgets/password/pin_forms.h"
#include "widgets/password/pin_hash.h"

std::wstring gTypedPin;
int gPasswordSetMode = 0;
BYTE gPasswordVerified = 0;
std::array<PasswordKeyRect, 11> gPasswordKeyRects{};
PasswordBackdrop gPasswordBackdrop;
BYTE gPasswordBackdropArmed = 0;

namespace {

// A COLORREF has blue in its high byte, so kAccent 0xC85C6C is red 108, green 92, blue 200.
constexpr COLORREF kLight = 0xF4F4F4;
constexpr COLORREF kAccent = 0xC85C6C;
constexpr COLORREF kAccentHover = 0xFA8E9E;
constexpr int kKeySize = 60;
constexpr int kBackspaceKey = 0;
// The blur's reduction and the source size of the stretch in DrawBackdrop must agree, so both take
// it from here.
constexpr int kBlurFactor = 8;

WindowDescriptor gPasswordDescriptor;
// Set through pv::EndModalLoop in WM_DESTROY and handed to the loop in RunPasswordWindow.
bool gPasswordDone = false;
// The entry row's pop-up points at this text, which outlives the menu.
std::wstring gEntryPopupText;

struct Layout {
    int w, h, cx, top;
};

// A client rectangle starts at 0,0, so right and bottom are the width and height. For 1920 x 1080
// this gives cx 960 and top 398.
Layout LayoutOf(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom, r.right / 2, r.bottom / 2 - 142};
}

// The right and bottom edges lie outside: a box at 10 that is 60 wide takes 10 to 69.
bool InBox(POINT p, int x, int y, int w, int h) { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }

void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Resetting the whole record also clears ready, so a second call deletes nothing and the next
// armed paint blurs afresh.
void FreeBackdrop() {
    if (gPasswordBackdrop.bitmap) DeleteObject(gPasswordBackdrop.bitmap);
    gPasswordBackdrop = {};
}

// The blur keeps its result only until its next call: the opening keeps a copy.
HBITMAP CopyBitmap(HDC like, HBITMAP source) {
    BITMAP info{};
    if (!source || !GetObjectW(source, sizeof info, &info)) return nullptr;
    pv::MemoryDc from(like), to(like);
    // Made from the given DC, because a new memory DC holds a monochrome bitmap and one compatible
    // with it would lose the colours. The caller owns the result.
    HBITMAP copy = CreateCompatibleBitmap(like, info.bmWidth, info.bmHeight);
    if (!copy) return nullptr;
    pv::SelectedObject useFrom(from.Get(), source), useTo(to.Get(), copy);
    BitBlt(to.Get(), 0, 0, info.bmWidth, info.bmHeight, from.Get(), 0, 0, SRCCOPY);
    return copy;
}

// Expects dc to hold the desktop picture already, since the blur works on what has been drawn
// there.
void DrawBackdrop(HDC dc, const Layout& l) {
    if (!gPasswordBackdrop.ready) {
        FreeBackdrop();
        gPasswordBackdrop.bitmap =
            CopyBitmap(dc, BlurAreaToBitmapSigma(dc, 0, 0, l.w, l.h, kBlurFactor, true, true, 6.0));
        // Set even when the copy failed: later paints then go without a backdrop instead of
        // repeating the blur.
        gPasswordBackdrop.ready = true;
    }
    if (!gPasswordBackdrop.bitmap) return;
    pv::MemoryDc source(dc);
    pv::SelectedObject use(source.Get(), gPasswordBackdrop.bitmap);
    const int mode = SetStretchBltMode(dc, HALFTONE);
    // HALFTONE needs the brush origin set again after the mode, or the brush pattern can be
    // misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    // At 1920 x 1080 a reduced picture of 240 x 135 is stretched back over the window.
    StretchBlt(dc, 0, 0, l.w, l.h, source.Get(), 0, 0, l.w / kBlurFactor, l.h / kBlurFactor, SRCCOPY);
    SetStretchBltMode(dc, mode);
}

void DrawEntry(HDC dc, const Layout& l) {
    if (gPasswordSetMode == 1) {
        DrawTextAlignedWithFont(dc, 0, 0, l.w, l.h - 400, gTypedPin.c_str(), 32, L"Segoe UI", 1, kLight);
        return;
    }
    // All boxes start at 0 and only the width grows, by 40 a digit, from l.w - 90 to l.w + 110 for
    // the sixth; the alignment inside the box is what spreads the dots.
    for (int i = 0; i < static_cast<int>(gTypedPin.size()); ++i)
        DrawTextAlignedWithFont(dc, 0, 0, l.w - 90 + 40 * i, l.h - 400, L"●", 32, L"Segoe UI", 1, kLight);
}

// Keys of 60 stand 70 apart, leaving gaps of 10. Digit 5 has key index 6, column 4 % 3 = 1 and row
// 4 / 3 = 1, so it lands at l.cx - 30, l.top + 70.
void DrawKeypad(HDC dc, const Layout& l) {
    const int columns[3] = {l.cx - 100, l.cx - 30, l.cx + 40};
    for (int digit = 1; digit <= 9; ++digit)
        DrawPasswordKey(1 + digit, columns[(digit - 1) % 3], l.top + 70 * ((digit - 1) / 3), dc);
    DrawPasswordKey(1, l.cx - 30, l.top + 210, dc);
    DrawPasswordKey(kBackspaceKey, l.cx + 40, l.top + 210, dc);
}

// Place and size must match the click box in HandlePasswordMouse. ButtonScratch is shared, so it
// is filled right before the rendering.
void DrawConfirmButton(HWND hwnd, HDC dc, const Layout& l) {
    ButtonScratchBlock& b = ButtonScratch;
    b.x = l.cx - 110;
    b.y = l.h / 2 + 230;
    b.cx = 220;
    b.cy = 50;
    b.text = L"确认密码";
    b.targetDc = dc;
    b.cornerRadius = 20;
    b.style = KestrixControlStyle(kAccent, kLight, kAccentHover, 0, 0, 0, 0, 18, 20);
    RenderSupersampled(hwnd, RenderRoundButton4x, b.cx, b.cy);
    BitBlt(dc, b.x + 1, b.y + 1, 215, 45, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
}

// Draws straight onto the window, outside WM_PAINT. While gMouseHovered is set nothing is drawn
// again; leaving the hot areas clears it and repaints, which wipes the strip. A key at y with
// height 60 and mark 4 gets the strip from y + 56 to y + 60.
void DrawHoverMark(HWND hwnd, int x, int y, int width, int height, int markHeight, COLORREF colour) {
    if (gMouseHovered != 0) return;
    pv::WindowDc dc(hwnd);
    const pv::GdiBrush brush(CreateSolidBrush(colour));
    const RECT strip{x, y + height - markHeight, x + width, y + height};
    FillRect(dc.Get(), &strip, brush.Get());
    gMouseHovered = 1;
}

void ShowOneRowPopup(const std::wstring& text) {
    gEntryPopupText = text;
    PopupMenuDescriptor menu;
    menu.height = 40;
    menu.closeMode = kMenuShadowed;
    menu.itemTexts[1] = gEntryPopupText.c_str();
    menu.itemCallbacks[1] = [] { return 0; };
    ShowPopupMenu(nullptr, std::move(menu));
}

// Every end: fade out and go; WM_DESTROY ends the modal loop.
void EndPasswordWindow(HWND hwnd) {
    FadeOutWindow(hwnd);
    // Tested again after the fade, since the window may have gone meanwhile.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
}

// When no hash could be made the settings keep their old value and the window still closes.
// gPasswordVerified stays 0, so askClosePassword reports false after a PIN was merely set.
void StoreNewPin(HWND hwnd) {
    if (const std::optional<std::wstring> stored = MakeStoredPin(gTypedPin)) {
        // wcsncpy adds no terminator when it fills its count, hence the explicit zero. A hashed
        // form has 3 + 11 + 1 + 22 = 37 characters and fits in the 39.
        wcsncpy(gAppSettings.ud, stored->c_str(), 39);
        gAppSettings.ud[39] = L'\0';
        SaveSettings();
    }
    EndPasswordWindow(hwnd);
}

// A digit beyond the sixth is dropped, so the size never passes kPinLength.
void TypeDigit(HWND hwnd, wchar_t digit) {
    if (gTypedPin.size() < kPinLength) gTypedPin += digit;
    Repaint(hwnd);
}

void RemoveDigit(HWND hwnd) {
    if (!gTypedPin.empty()) gTypedPin.pop_back();
    Repaint(hwnd);
}

// Runs twice for a window: before it is created and on kMsgWindowCreated. It leaves gTypedPin
// alone, so digits typed during the fade-in survive the second run.
void ReadStoredPin() {
    gPasswordSetMode = 0;
    gPasswordVerified = 0;
    KxsWideFileDocument doc(gDataPaths.settingsFile);
    doc.section = L"Main";
    std::wstring stored;
    // A value that can't be read counts as no PIN and starts set mode.
    if (!doc.Get<std::wstring>(L"ud", stored, L"Object")) gPasswordSetMode = 1;
    if (stored.find(kNoPinStored) != std::wstring::npos) {
        gPasswordSetMode = 1;
    } else {
        wcsncpy(gAppSettings.ud, stored.c_str(), 39);
        gAppSettings.ud[39] = L'\0';
    }
}

// Only digits and backspace (8) get through, which keeps other characters out of gTypedPin. In set
// mode six digits wait for the confirm button instead of being checked.
LRESULT OnChar(HWND hwnd, WPARAM ch) {
    if (ch == 8) {
        RemoveDigit(hwnd);
        return 0;
    }
    if (ch < L'0' || ch > L'9') return 0;
    TypeDigit(hwnd, static_cast<wchar_t>(ch));
    if (gTypedPin.size() == kPinLength && gPasswordSetMode == 0) VerifyPassword(hwnd);
    return 0;
}

}  // namespace

void DrawPasswordKey(int key, int x, int y, HDC dc) {
    FillRectAlpha(dc, x, y, kKeySize, kKeySize, 100, pv::PaletteText());
    const wchar_t label[2] = {key == kBackspaceKey ? L'×' : static_cast<wchar_t>(L'0' + key - 1), L'\0'};
    DrawTextAlignedWithFont(dc, x, y, kKeySize, kKeySize, label, 20, L"Segoe UI Bold", 1, kLight);
    // Before the first paint the rectangles have no size, so no click can hit them.
    if (key >= 0 && key < static_cast<int>(gPasswordKeyRects.size())) gPasswordKeyRects[key] = {x, y, kKeySize, kKeySize};
}

// The order matters: the blur must see the desktop picture alone, so it comes before the dark
// layer, and digits and keys go on top to stay sharp.
void PaintPasswordWindow(HWND hwnd, HDC dc) {
    const Layout l = LayoutOf(hwnd);
    PaintDesktopPicture(dc);
    if (gPasswordBackdropArmed == 1) DrawBackdrop(dc, l);
    FillRectAlpha(dc, 0, 0, l.w, l.h, 80, 0x141414);
    DrawEntry(dc, l);
    DrawKeypad(dc, l);
    DrawCrossMark(dc, l.w - 40, 0, 40, 40, 12, pv::PaletteText());
    if (gPasswordSetMode == 1) {
        if (gTypedPin.size() == kPinLength) DrawConfirmButton(hwnd, dc, l);
        DrawTextAlignedWithFont(dc, 0, 0, l.w, 400, L"设置新密码:", 32, L"微软雅黑 Bold", 1, kLight);
    }
}

// Each branch that acts on a click clears gMouseClicked, so that one click does not act again on
// the next mouse move.
void HandlePasswordMouse(HWND hwnd, LPARAM lParam) {
    const Layout l = LayoutOf(hwnd);
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    for (int key = 0; key < static_cast<int>(gPasswordKeyRects.size()); ++key) {
        const PasswordKeyRect& r = gPasswordKeyRects[key];
        if (!InBox(p, r.x, r.y, r.width, r.height)) continue;
        if (gMouseClicked == 1) {
            gMouseClicked = 0;
            if (key == kBackspaceKey) {
                RemoveDigit(hwnd);
            } else {
                TypeDigit(hwnd, static_cast<wchar_t>(L'0' + key - 1));
                if (gTypedPin.size() == kPinLength) {
                    if (gPasswordSetMode == 1) Repaint(hwnd);
                    else VerifyPassword(hwnd);
                }
            }
            // An accepted PIN has destroyed the window by now, and the hover mark must not be
            // drawn on a dead handle.
            if (!IsWindow(hwnd)) return;
        }
        DrawHoverMark(hwnd, r.x, r.y, r.width, r.height, 4, kAccent);
        return;
    }
    if (InBox(p, l.cx - 80, 326, 150, 40)) {
        if (gMouseClicked == 1) {
            // A PIN being checked is never shown in the clear.
            ShowOneRowPopup(gPasswordSetMode == 1 ? gTypedPin : std::wstring(gTypedPin.size(), L'●'));
            gMouseClicked = 0;
        }
        return;
    }
    // The same conditions under which the button is painted, so an invisible button takes no
    // click.
    if (gPasswordSetMode == 1 && gTypedPin.size() == kPinLength && gMouseClicked == 1 &&
        InBox(p, l.cx - 110, l.h / 2 + 230, 220, 50)) {
        gMouseClicked = 0;
        StoreNewPin(hwnd);
        return;
    }
    if (InBox(p, l.w - 40, 0, 40, 40)) {
        if (gMouseClicked == 1) {
            gMouseClicked = 0;
            EndPasswordWindow(hwnd);
            return;
        }
        DrawHoverMark(hwnd, l.w - 40, 0, 40, 40, 2, kAccentHover);
        return;
    }
    // Outside the hot areas the mark is removed with one repaint, not with one on every move.
    if (gMouseHovered == 1) {
        gMouseHovered = 0;
        Repaint(hwnd);
    }
}

// A wrong PIN leaves the typed digits in place, to be corrected with backspace.
void VerifyPassword(HWND hwnd) {
    const PinCheck check = CheckTypedPin(gAppSettings.ud, gTypedPin);
    if (!check.accepted) {
        ShowOneRowPopup(L"密码不正确.");
        return;
    }
    gPasswordVerified = 1;
    // An old scrambled form is replaced while the digits are at hand. If hashing fails the old
    // form stays, and the PIN counts as accepted all the same.
    if (check.restore) {
        if (const std::optional<std::wstring> stored = MakeStoredPin(gTypedPin)) {
            wcsncpy(gAppSettings.ud, stored->c_str(), 39);
            gAppSettings.ud[39] = L'\0';
            SaveSettings();
        }
    }
    EndPasswordWindow(hwnd);
}

void FadeInPasswordWindow() {
    if (IsWindow(gPasswordDescriptor.hwnd)) FadeInWindow(gPasswordDescriptor.hwnd);
}

LRESULT CALLBACK PasswordWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case pv::kMsgWindowCreated:
        ReadStoredPin();
        // Paints before this point show the desktop picture without blur.
        gPasswordBackdropArmed = 1;
        Repaint(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintBuffered(hwnd, dc, PaintPasswordWindow);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        // Puts the keypad at the topmost level when a position change also sets the z-order.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_CHAR:
        return OnChar(hwnd, wParam);
    case WM_MOUSEMOVE:
        HandlePasswordMouse(hwnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        DeliverClick(hwnd, wParam, lParam);
        return 0;
    case WM_CREATE:
    case WM_SIZE:
    case WM_LBUTTONDOWN:
    case WM_MOVING:
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        FreeBackdrop();
        gMouseHovered = 0;
        pv::EndModalLoop(gPasswordDone);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

int RunPasswordWindow() {
    // Cleared first, so that every early return below reads as a refusal.
    gPasswordVerified = 0;
    // One keypad at a time: a second call while one is up accepts nothing.
    if (IsWindow(gPasswordDescriptor.hwnd) && FindWindowW(kPasswordClass, kPasswordTitle)) return 0;
    gTypedPin.clear();
    // Read before the window shows too: its fade-in already serves typed keys, ahead of 4082.
    ReadStoredPin();
    // The first armed paint then frees any earlier bitmap and blurs the current desktop.
    gPasswordBackdrop.ready = false;
    gPasswordBackdropArmed = 0;
    // Must precede the creation: the window can already end during its fade-in, and clearing the
    // flag later would lose that.
    gPasswordDone = false;

    WindowDescriptor& d = gPasswordDescriptor;
    d.hInstance = gInstance;
    d.title = kPasswordTitle;
    d.className = kPasswordClass;
    d.wndProc = PasswordWndProc;
    d.x = 0;
    d.y = 0;
    d.width = GetSystemMetrics(SM_CXSCREEN);
    d.height = GetSystemMetrics(SM_CYSCREEN);
    d.borderless = 1;
    d.notifyMainWindow = 0;
    d.requireMainWindow = 0;
    d.afterShow = FadeInPasswordWindow;
    d.hwnd = nullptr;
    if (CreateWindowFromDescriptor(d) != 1 || !d.hwnd) return 0;
    pv::ModalOwner modal(nullptr);
    // A WM_QUIT of an outer loop ends the keypad too; the loop has put the quit back.
    if (pv::RunModalLoop(d.hwnd, gPasswordDone) == pv::ModalEnd::kQuit && IsWindow(d.hwnd)) DestroyWindow(d.hwnd);
    return 0;
}

// Must run before either hook is used. The notes' hook blocks until the keypad has gone and
// ignores the window it is given.
void ConnectClosePassword() {
    gLaunchHandlers.runPasswordWindow = [] { RunPasswordWindow(); };
    gNoteActionHooks.askClosePassword = [](HWND) {
        RunPasswordWindow();
        return gPasswordVerified == 1;
    };
}
