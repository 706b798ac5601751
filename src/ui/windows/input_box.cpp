/*
 * Shows a box with a text field and waits in a modal loop for the answer, either as a pop-up or as
 * a child that fills a host window. ShowEditDialog resets the global state, creates the box and
 * its EDIT child and runs the loop. EditDialogMouseHandler serves hover and clicks alike, a click
 * being a call made while gMouseClicked is 1. EndBox stores the answer, destroys the window and
 * ends the loop. The state is one set of globals, so it describes one box at a time.
 */
#include "ui/windows/input_box.h"
#include "ui/windows/window_class.h"

#include <windowsx.h>

#include <cwchar>

#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/controls/kestrix_control.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_buttons.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/palette.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/file_dialogs.h"
#include "ui/windows/modal_loop.h"
#include "ui/windows/window_animations.h"

HWND gEditDialog = nullptr;
HWND gEditControl = nullptr;
// Either kEditDialogCancelled or a new[] buffer from CopyEditText, so it has to be compared with
// the former before it is deleted.
const wchar_t* gEditDialogResult = kEditDialogCancelled;
std::wstring gEditDialogText;
int gEditDialogEmbedded = 0;
int gEditDialogFileButton = 0;
int gEditDialogHover = 0;

namespace {

constexpr UINT_PTR kTopmostTimer = 1;
// A COLORREF is 0x00BBGGRR, so this is red 04, green 8A and blue 6A.
constexpr COLORREF kHoverBarColour = 0x6A8A04;
constexpr COLORREF kCloseMarkColour = 0xC9C0BB;
constexpr COLORREF kOutlineColour = 0x141414;
constexpr wchar_t kClassName[] = L"Pavolet.editctl";
constexpr wchar_t kTitle[] = L"Pavolet_hEdit_legacy";

bool gEditDialogDone = false;
HFONT gEditFont = nullptr;    // the EDIT child's font, deleted with the box
HBRUSH gEditBrush = nullptr;  // WM_CTLCOLOREDIT's brush, made once per box

int S(double length) { return pv::Scaled(length); }

RECT ClientRect(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

// The edit text as a new answer buffer, cut to the answer's capacity.
const wchar_t* CopyEditText() {
    auto* answer = new wchar_t[kEditAnswerCapacity];
    answer[0] = L'\0';
    gEditDialogText.clear();
    if (gEditControl) {
        GetWindowTextW(gEditControl, answer, kEditAnswerCapacity);
        std::wstring& whole = gEditDialogText;
        // Room for the terminator is added for the call and trimmed again: "abc" is sized to 4,
        // GetWindowTextW returns 3, and the string ends at 3.
        whole.resize(GetWindowTextLengthW(gEditControl) + 1);
        whole.resize(GetWindowTextW(gEditControl, whole.data(), static_cast<int>(whole.size())));
    }
    return answer;
}

// The answer has to be complete when this is called, since DestroyWindow takes the EDIT child and
// its text with it. The result is stored before the loop is ended, so the code after the loop
// finds it in place.
void EndBox(HWND hwnd, const wchar_t* answer, bool fade) {
    gEditDialogResult = answer;
    gEditDialogFileButton = 0;
    if (fade) FadeOutWindow(hwnd);
    DestroyWindow(hwnd);
    pv::EndModalLoop(gEditDialogDone);
}

// A press or hover inside (x, y, w, h) of the message's point.
bool Hit(int x, int y, int w, int h, POINT pt) {
    const RECT r{x, y, x + w, y + h};
    return PtInRect(&r, pt);
}

// Paints straight into the window, outside WM_PAINT. The flag keeps further mouse moves from
// painting the bar again until EditDialogMouseHandler clears it.
void DrawHoverBar(HWND hwnd, const RECT& bar) {
    if (gEditDialogHover) return;
    pv::WindowDc dc(hwnd);
    pv::GdiBrush brush(CreateSolidBrush(kHoverBarColour));
    FillRect(dc.Get(), &bar, brush.Get());
    gEditDialogHover = 1;
}

void PickFile(HWND hwnd) {
    // A cancelled dialog leaves this null, which delete[] accepts.
    wchar_t* path = nullptr;
    if (ShowOpenFileDialog(&path, hwnd, kLaunchTargetFilter) > 0 && std::wcschr(path, L'\\') && gEditControl)
        SetWindowTextW(gEditControl, path);
    delete[] path;
}

// A supersampled rounded face in tone30, drawn as a "Button2".
void DrawRoundFace(HWND hwnd, HDC dc, int x, int y, int cx, int cy, int corner, const wchar_t* caption) {
    KestrixControlStyle style;
    style.fillColor = pv::PaletteTone30();
    style.cornerRadius = corner;
    Kestrix::KestrixControl face;
    face.DefineAndDraw(L"Button2", hwnd, dc, x, y, cx, cy, {}, caption, style);
}

void PaintEditFrame(HWND hwnd, HDC dc) {
    if (!gEditControl) return;
    RECT edit{};
    GetWindowRect(gEditControl, &edit);
    // The face is larger than the field so that it shows as a border: at scale 1 a 340 x 30 field
    // at (20, 60) asks for 348 x 48 at (17, 48).
    DrawRoundFace(hwnd, dc, S(17), S(48), edit.right - edit.left + S(8), edit.bottom - edit.top + S(18), S(16), L" ");
}

void PaintBackButton(HWND hwnd, HDC dc) {
    // Rendered 40 x 40 and copied to (18, 11) as 35 x 35, as "Button2" copies its face.
    DrawRoundFace(hwnd, dc, 17, 10, 40, 40, 40, L"");
    // The chevron "<" over the round face, softened by a slight blur.
    pv::GdiPen pen(CreatePen(PS_SOLID, 2, pv::PaletteText()));
    pv::SelectedObject use(dc, pen.Get());
    MoveToEx(dc, 30, 28, nullptr);
    LineTo(dc, 37, 21);
    MoveToEx(dc, 30, 28, nullptr);
    LineTo(dc, 37, 35);
    use.Restore();
    BlurDcAreaSigma(dc, 29, 20, 23, 23, 0.4, 1);
}

// Draws from back to front, the background first. The button rectangles are repeated as numbers in
// EditDialogMouseHandler, so a button that moves here has to move there too.
void PaintBox(HWND hwnd, HDC dc) {
    const RECT client = ClientRect(hwnd);
    const int w = client.right, h = client.bottom;
    FillClientRect(hwnd, dc, pv::PaletteTone10());
    PaintEditFrame(hwnd, dc);
    if (!gEditDialogEmbedded) {
        DrawCrossMark(dc, w - 34, 6, 25, 25, 4, kCloseMarkColour);
        DrawRectOutline(dc, 0, 0, w, h, 1, kOutlineColour);
    }
    if (gEditDialogFileButton == 1) DrawAccentButton(dc, w - 230, h - 40, 100, 25, L"选择目录");
    if (!gEditDialogEmbedded) DrawAccentButton(dc, w - 120, h - 40, 100, 25, L"确定");
    else PaintBackButton(hwnd, dc);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    const RECT client = ClientRect(hwnd);
    // The box is composed off screen and copied in one step, so its layers do not flicker.
    // BeginPaint and EndPaint run even without a canvas, or WM_PAINT would keep coming.
    pv::MemoryCanvas canvas(hdc, client.right, client.bottom);
    if (canvas.Ok()) {
        PaintBox(hwnd, canvas.Dc());
        BitBlt(hdc, 0, 0, client.right, client.bottom, canvas.Dc(), 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &ps);
}

// Runs twice per box, once from CreateWindowExW and once from the message ShowEditDialog sends.
// Each step can be repeated: the timer and the region replace the earlier ones. The result 1 lets
// creation go on, as -1 is the value that stops it.
LRESULT OnCreate(HWND hwnd) {
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd, 0, 248, LWA_ALPHA);
    OutputDebugStringW(L"Mask Created");
    RECT r{};
    GetWindowRect(hwnd, &r);
    const double s = gDpiScale;
    // A round region leaves out its right and bottom border, hence the extra s: 380 becomes 381 at
    // scale 1. The window owns the region afterwards.
    SetWindowRgn(hwnd,
                 CreateRoundRectRgn(0, 0, static_cast<int>(r.right - r.left + s), static_cast<int>(r.bottom - r.top + s),
                                    S(6), S(6)),
                 TRUE);
    SetTimer(hwnd, kTopmostTimer, 1500, nullptr);
    return 1;
}

LRESULT OnCtlColorEdit(HDC dc) {
    SetBkMode(dc, OPAQUE);
    // This colour fills the cells behind the characters and the brush fills the rest of the field,
    // so both use the same tone. The field paints with the brush after this returns, which is why
    // it is kept until OnNcDestroy.
    SetBkColor(dc, pv::PaletteTone30());
    SetTextColor(dc, pv::PaletteText());
    if (!gEditBrush) gEditBrush = CreateSolidBrush(pv::PaletteTone30());
    return reinterpret_cast<LRESULT>(gEditBrush);
}

void OnLButtonDown(HWND hwnd, LPARAM lParam) {
    if (gEditDialogEmbedded) return;
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The top 40 pixels act as a caption, less 35 at the right for the close mark; in a box 380
    // wide that is x from 0 to 344.
    if (!Hit(0, 0, ClientRect(hwnd).right - 35, 40, pt)) return;
    POINT screen = pt;
    ClientToScreen(hwnd, &screen);
    // Posing as a press on a real caption makes the system run its own window move.
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

void OnNcDestroy(HWND hwnd) {
    KillTimer(hwnd, kTopmostTimer);
    // Handles that already belong to another box are left alone.
    if (gEditDialog == hwnd) {
        gEditDialog = nullptr;
        gEditControl = nullptr;
    }
    // WM_NCDESTROY comes after the child windows are destroyed, so the field no longer uses the
    // font or the brush.
    if (gEditFont) DeleteObject(gEditFont);
    if (gEditBrush) DeleteObject(gEditBrush);
    gEditFont = nullptr;
    gEditBrush = nullptr;
}

}  // namespace

// The field becomes a child of gEditDialog, so that has to be set first. Kinds 1 and 2 give
// several lines, others a single line that scrolls sideways.
HWND CreateEditControl(int x, int y, int width, int height, const wchar_t* text, int kind) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ES_WANTRETURN;
    style |= (kind == 1 || kind == 2) ? ES_MULTILINE : ES_AUTOHSCROLL;
    gEditControl = CreateWindowExW(0, L"EDIT", text ? text : L"", style, x, y, width, height, gEditDialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditControlId)), gInstance, nullptr);
    // The negative height asks for a character height of 16 logical pixels rather than a cell
    // height. The font is made once and shared by later fields of the same box.
    if (!gEditFont)
        gEditFont = CreateFontW(-S(16), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Segoe UI");
    if (gEditControl) SendMessageW(gEditControl, WM_SETFONT, reinterpret_cast<WPARAM>(gEditFont), TRUE);
    return gEditControl;
}

// Returns 0 on each path; the answer is read from gEditDialogResult. It stays cancelled when the
// window cannot be created.
int ShowEditDialog(HWND owner, HWND host, int fileButton, int kind, const wchar_t* text, int centre, int shadow,
                   int embedded) {
    gEditDialogEmbedded = 0;
    gEditDialogHover = 0;  // a bar left by an earlier box is gone with it
    gEditDialogResult = kEditDialogCancelled;
    gEditDialogDone = false;
    pv::ModalOwner modal(owner);
    RECT ownerRect{};
    if (owner) GetWindowRect(owner, &ownerRect);

    pv::RegisterWindowClass(kClassName, EditDialogWndProc, {.programIcon = true, .instance = gInstance});

    // Without an owner the rectangle is all zero, so the box starts at (0, 1) unless it is
    // centred.
    int x = ownerRect.left, y = ownerRect.top + 1;
    int width = S(380), height = S(230);
    DWORD style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (embedded == 1) {
        // Inside the host the box fills its client area.
        gEditDialogEmbedded = 1;
        RECT hostClient{};
        GetClientRect(host, &hostClient);
        x = 0;
        y = 0;
        width = hostClient.right;
        height = hostClient.bottom;
        style = WS_CHILD | WS_VISIBLE;
    }
    // Cleared first, so that a paint arriving before the new field exists draws no frame for an
    // old handle.
    gEditControl = nullptr;
    gEditDialog = CreateWindowExW(0, kClassName, kTitle, style, x, y, width, height, host, nullptr, gInstance, nullptr);
    // OnNcDestroy clears gEditDialog while the loop runs, so the code after the loop needs its own
    // copy of the handle.
    HWND box = gEditDialog;
    if (!box) {
        gEditDialogEmbedded = 0;
        return 0;
    }
    SendMessageW(box, WM_CREATE, 0, 0);

    gEditDialogFileButton = fileButton;
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pv::StripWindowFrame(box);
    // At scale 1 a multi-line field covers y from 60 to 160 in the 230-pixel pop-up, above the
    // buttons at 190. A kind other than 0 or 1 adds no field here, and confirming then gives an
    // empty answer.
    if (kind == 1) CreateEditControl(S(20), S(60), width - S(40), gEditDialogEmbedded ? S(150) : S(100), text, 1);
    else if (kind == 0) CreateEditControl(S(20), S(60), width - S(40), S(30), text, 0);
    if (centre == 1) CenterWindowOnScreen(box);
    if (shadow == 1) {
        RegisterShadowWindowClass();
        // Made after centring, so the shadow starts at the final place; zero offsets spread it
        // evenly. The temporary may go at once because Create keeps a copy of it.
        Kestrix::Window::OuterShadow::DropShadow(nullptr, 160, 60, 25, 0, 0).Create(box);
    }

    if (pv::RunModalLoop(box, gEditDialogDone) != pv::ModalEnd::kDone) {
        // Ended from outside (a WM_QUIT for an outer loop, or the box destroyed): a cancel.
        gEditDialogResult = kEditDialogCancelled;
        gEditDialogFileButton = 0;
        // The loop may have ended because the box was destroyed, so the handle is checked first.
        if (IsWindow(box)) DestroyWindow(box);
    }
    gEditDialogEmbedded = 0;
    return 0;
}

void EditDialogMouseHandler(HWND hwnd, LPARAM lParam) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT client = ClientRect(hwnd);
    const int right = client.right, bottom = client.bottom;
    // Uses up the click when it falls inside, so it triggers one action; a click elsewhere stays
    // set for the next test. Each area is tested for a click before hover.
    auto clicked = [](bool inside) {
        if (!inside || gMouseClicked != 1) return false;
        gMouseClicked = 0;
        return true;
    };

    if (gEditDialogEmbedded) {
        // The back button is the way out of an embedded box, and it confirms the text rather than
        // cancelling. There is no fade, as the box is a child of the host.
        if (clicked(Hit(10, 5, 40, 40, pt))) {
            gEditDialogEmbedded = 0;
            EndBox(hwnd, CopyEditText(), false);
        }
        return;
    }

    const bool onClose = Hit(right - 34, 5, 24, 24, pt);
    if (clicked(onClose)) {
        EndBox(hwnd, kEditDialogCancelled, true);
        return;
    }
    if (onClose) {
        // A line two pixels high under the close mark: in a box 380 wide it runs from x = 349 to
        // 367.
        DrawHoverBar(hwnd, {right - 34 + 3, 29 - 2, right - 10 - 3, 29});
        return;
    }
    if (gEditDialogFileButton == 1) {
        const bool onPick = Hit(right - 230, bottom - 40, 100, 25, pt);
        if (clicked(onPick)) {
            PickFile(hwnd);
            return;
        }
        if (onPick) {
            // The bar covers the bottom three pixels of the button, which spans bottom - 40 to
            // bottom - 15.
            DrawHoverBar(hwnd, {right - 230, bottom - 18, right - 130, bottom - 15});
            return;
        }
    }
    const bool onOk = Hit(right - 120, bottom - 40, 100, 25, pt);
    if (clicked(onOk)) {
        EndBox(hwnd, CopyEditText(), true);
        return;
    }
    if (onOk) {
        DrawHoverBar(hwnd, {right - 120, bottom - 18, right - 20, bottom - 15});
        return;
    }
    // The pointer has left the active areas, and a full repaint removes the bar drawn over the
    // box.
    if (gEditDialogHover == 1) {
        gEditDialogHover = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

LRESULT CALLBACK EditDialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    // OnPaint covers the whole client area, so erasing first would just flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kEditControlId && HIWORD(wParam) == EN_CHANGE) {
            // lParam is the field's handle here; erasing it refills the background with the brush
            // from OnCtlColorEdit.
            InvalidateRect(reinterpret_cast<HWND>(lParam), nullptr, TRUE);
            OutputDebugStringW(L"AAAAA");
            return 0;
        }
        break;
    case WM_TIMER:
        // An open-file dialog over the box keeps the front.
        if (wParam == kTopmostTimer && !FindWindowW(nullptr, L"打开"))
            SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    case WM_LBUTTONUP:
        DeliverClick(hwnd, wParam, lParam);
        return 0;
    case WM_CTLCOLOREDIT: return OnCtlColorEdit(reinterpret_cast<HDC>(wParam));
    case WM_MOUSEMOVE: EditDialogMouseHandler(hwnd, lParam); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(hwnd, lParam); break;
    case WM_NCDESTROY: OnNcDestroy(hwnd); break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
