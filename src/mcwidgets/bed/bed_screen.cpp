/*
 * Paints the bed screen with its three buttons and carries out what they ask for: power off,
 * suspend or leave. The painters and the click handler take the button places from BedButtonsFor,
 * so what is drawn and what reacts stay together. A click goes from HandleBedScreenClick to
 * LeaveBed, SleepComputer or ShutDownComputer, and the last two call through gBedPowerActions. The
 * mask window and its armed flag are shared globals; a click can destroy the window, so Rearm
 * checks the handle again.
 */
#include "mcwidgets/bed/bed_screen.h"

#include <string>

#include "ui/controls/click_model.h"
#include "ui/drawing/gdi_buttons.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/screen_mask.h"
#include "ui/windows/window_animations.h"

// Both power actions run through this table, so replacing an entry changes what the buttons do. An
// empty entry counts as a failed action.
BedPowerActions gBedPowerActions{SuspendThroughPowerProfile, PowerOffThroughExitWindows};

namespace {

constexpr COLORREF kFlatShutDownFace = 0x5B524D;
constexpr COLORREF kMcButtonText = 0x4C4C4C;

void FillBox(HDC hdc, int left, int top, int right, int bottom, COLORREF colour) {
    pv::GdiBrush brush(CreateSolidBrush(colour));
    const RECT r{left, top, right, bottom};
    FillRect(hdc, &r, brush.Get());
}

SIZE ClientSizeOf(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

void PaintDarkenedDesktop(HWND hwnd, HDC hdc) {
    const SIZE size = ClientSizeOf(hwnd);
    PaintDesktop(hdc);
    FillRectAlpha(hdc, 0, 0, size.cx, size.cy, 180, RGB(0, 0, 0));
}

// The painter in use tells which layout is on screen; the click handler needs the same one for its
// button places.
bool BlockStyleShown() { return gMaskPaint == PaintGameBedScreen; }

// The mask takes the next button-up again.
void Rearm() {
    if (gScreenMask && IsWindow(gScreenMask)) gMaskArmed = 1;
}

}  // namespace

// For a 1920 x 1080 client area the middle is 960, which gives 880 for the top and 710, 850 and
// 1070 for the left edges; the block style moves only the first of these, to 702.
BedButtonPlaces BedButtonsFor(int width, int height, bool blockStyle) {
    const int c = width / 2;
    return {height - 200, blockStyle ? c - 258 : c - 250, c - 110, c + 110};
}

void PaintBedScreen(HWND hwnd, HDC hdc) {
    PaintDarkenedDesktop(hwnd, hdc);
    const SIZE size = ClientSizeOf(hwnd);
    const BedButtonPlaces at = BedButtonsFor(size.cx, size.cy, false);
    FillBox(hdc, at.shutDown, at.top, at.shutDown + kBedButtonWidth, at.top + kBedButtonHeight, kFlatShutDownFace);
    DrawTextAligned(hdc, at.shutDown, at.top, kBedButtonWidth, kBedButtonHeight, L"关机", 18, 1, pv::PaletteText());
    DrawAccentButton(hdc, at.sleep, at.top, kBedButtonWidth, kBedButtonHeight, L"休眠");
    DrawAccentButton(hdc, at.leave, at.top, kBedButtonWidth, kBedButtonHeight, L"起床");
}

void PaintGameBedScreen(HWND hwnd, HDC hdc) {
    PaintDarkenedDesktop(hwnd, hdc);
    const SIZE size = ClientSizeOf(hwnd);
    const BedButtonPlaces at = BedButtonsFor(size.cx, size.cy, true);
    DrawMcButton(hdc, at.shutDown, at.top, kBedButtonWidth, kBedButtonHeight, L"关机", 18);
    DrawMcButton(hdc, at.sleep, at.top, kBedButtonWidth, kBedButtonHeight, L"休眠", 0);
    DrawMcButton(hdc, at.leave, at.top, kBedButtonWidth, kBedButtonHeight, L"起床", 0);
}

void DrawMcButton(HDC hdc, int x, int y, int w, int h, const wchar_t* text, int size) {
    const int r = x + w, b = y + h;
    const struct {
        int left, top, right, bottom;
        COLORREF colour;
    } fills[] = {
        {x + 8, y + 8, r - 8, b - 8, 0xC6C6C6},  // face
        {x + 4, y + 4, r - 4, y + 8, 0xF7F7F7},  // top highlight
        {x, y, r, y + 4, 0x131313},              // outline
        {x, y, x + 4, b, 0x131313},
        {x, b - 4, r, b, 0x131313},
        {r - 4, y, r, b, 0x131313},
        {r - 8, y + 8, r - 4, b - 8, 0x656465},  // right shade
        {r - 8, y + 4, r - 4, y + 8, 0xC0BFC0},  // top-right corner
        {x + 8, b - 8, r - 8, b - 4, 0x656465},  // bottom shade
        {r - 8, b - 8, r - 4, b - 4, 0x595759},  // bottom-right corner
        {x + 4, y + 4, x + 8, b - 8, 0xF7F7F7},  // left highlight
        {x + 4, b - 8, x + 8, b - 4, 0xC0BFC0},  // bottom-left corner
    };
    // List order matters: the top-right corner overlaps the top highlight and has to come after
    // it, or the highlight would cover it.
    for (const auto& f : fills) FillBox(hdc, f.left, f.top, f.right, f.bottom, f.colour);
    // A size of 0 picks one by height: 16 up to 23 pixels, 18 above.
    const int textSize = size != 0 ? size : (h <= 23 ? 16 : 18);
    DrawTextAlignedWithFont(hdc, x, y, w, h, text, textSize, L"System", 1, kMcButtonText);
}

int HandleBedScreenClick() {
    HWND mask = gScreenMask;
    if (!mask) return 0;
    const SIZE size = ClientSizeOf(mask);
    const BedButtonPlaces at = BedButtonsFor(size.cx, size.cy, BlockStyleShown());
    bool left = false;
    HitTestMaskButton(at.leave, at.top, 0, 0, [&left] {
        left = true;
        LeaveBed();
    });
    // Leaving destroys the mask, so the other two buttons are tested only when that one wasn't
    // hit.
    if (!left) {
        HitTestMaskButton(at.sleep, at.top, 0, 0, [] { SleepComputer(); });
        HitTestMaskButton(at.shutDown, at.top, 0, 0, [] { ShutDownComputer(); });
    }
    // A miss, a return from sleep or a cancelled shutdown: the next click counts again.
    Rearm();
    return 0;
}

int HandleBedScreenKey(WPARAM key) {
    if (key == VK_ESCAPE) LeaveBed();
    return 0;
}

int LeaveBed() {
    HWND mask = gScreenMask;
    if (!mask || !IsWindow(mask)) return 0;
    FadeOutWindow(mask);
    // The window may be gone by the end of the fade, hence the second check.
    if (IsWindow(mask)) DestroyWindow(mask);
    return 0;
}

int SleepComputer() {
    const bool slept = gBedPowerActions.sleep && gBedPowerActions.sleep();
    if (!slept) ShowTopNotice(gScreenMask, kSleepFailedText);
    return 0;
}

int ShutDownComputer() {
    // No is the default button, so pressing Enter at once doesn't shut down. A box that fails to
    // open returns 0 and counts as No too.
    const int answer = MessageBoxW(gScreenMask, kShutDownQuestion, L"Pavolet",
                                   MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION | MB_TOPMOST);
    if (answer != IDYES) return 0;
    const bool started = gBedPowerActions.shutDown && gBedPowerActions.shutDown();
    if (!started) ShowTopNotice(gScreenMask, kShutDownFailedText);
    return 0;
}

bool SuspendThroughPowerProfile() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // When the buffer is too small the return value is the size needed, which is refused here as
    // well.
    if (length == 0 || length >= MAX_PATH) return false;
    const std::wstring path = std::wstring(folder) + L"\\powrprof.dll";
    HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) return false;
    using SetSuspendStateFunction = BOOLEAN(WINAPI*)(BOOLEAN, BOOLEAN, BOOLEAN);
    auto setSuspendState =
        reinterpret_cast<SetSuspendStateFunction>(GetProcAddress(library, "SetSuspendState"));
    // The first FALSE asks for sleep, not hibernation; the last leaves wake events on. The call
    // has to come before FreeLibrary, after which the function pointer must not be used.
    const bool ok = setSuspendState && setSuspendState(FALSE, FALSE, FALSE);
    FreeLibrary(library);
    return ok;
}

bool PowerOffThroughExitWindows() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges also returns success when the privilege wasn't granted and tells so
    // only through GetLastError, which has to be read before CloseHandle can change it.
    bool ok = LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) &&
              AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
              GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    if (!ok) return false;
    // Needs the privilege enabled above. A nonzero result means that the shutdown was started, not
    // that it is finished.
    return ExitWindowsEx(EWX_SHUTDOWN | EWX_POWEROFF, SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_FLAG_PLANNED) != 0;
}
