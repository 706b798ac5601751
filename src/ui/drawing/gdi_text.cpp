/*
 * Turns a small mode number into DrawTextW flags and draws the text with a font made for that one
 * call. The public routines check the text and the mode, then share one helper that builds the
 * font, sets the DC's text state and draws. The font selection is undone afterwards, but the text
 * colour and the transparent background mode stay set on the DC.
 */
#include "ui/drawing/gdi_text.h"

#include <cwchar>

#include "ui/drawing/gdi_scope.h"

namespace {

// Marks a mode that draws nothing. Zero can't serve, because it is the valid format of mode 4
// without a face name.
constexpr UINT kNoFormat = 0xFFFFFFFF;

// Left and top alignment are zero flags in GDI, so modes that want them simply leave the centring
// flags out.
UINT FormatOfMode(int mode, bool withFace) {
    switch (mode) {
    case 0: return DT_SINGLELINE | DT_VCENTER;
    case 1: return DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    case 2: return DT_SINGLELINE;
    case 3: return DT_CENTER | DT_VCENTER;
    // DT_VCENTER does nothing without DT_SINGLELINE; kept as the face-name variant has it.
    case 4: return withFace ? DT_VCENTER : 0;
    case 5: return withFace ? DT_SINGLELINE | DT_VCENTER : kNoFormat;
    default: return kNoFormat;
    }
}

void DrawTextWithFace(HDC hdc, int x, int y, int cx, int cy, const wchar_t* text, int size, const wchar_t* face,
                      UINT format, bool strikeOut, COLORREF colour) {
    LOGFONTW font{};
    font.lfHeight = -size;
    font.lfStrikeOut = strikeOut ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    // Copies at most 31 characters; the zeroed structure supplies the terminator for a longer
    // name.
    if (face) wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    pv::GdiFont made(CreateFontIndirectW(&font));
    pv::SelectedObject useFont(hdc, made.Get());
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, colour);
    RECT box{x, y, x + cx, y + cy};
    // The length -1 means the text must end in a null character. Output is clipped to the box.
    DrawTextW(hdc, text, -1, &box, format);
}

}  // namespace

void DrawTextCentered(HDC hdc, int x, int y, int cx, int cy, const wchar_t* text, COLORREF colour) {
    if (!text) return;
    DrawTextWithFace(hdc, x, y, cx, cy, text, 18, L"Segoe UI", DT_SINGLELINE | DT_VCENTER | DT_CENTER, false,
                     colour);
}

void DrawTextAligned(HDC hdc, int x, int y, int cx, int cy, const wchar_t* text, int size, int mode,
                     COLORREF colour) {
    const UINT format = FormatOfMode(mode, false);
    if (!text || format == kNoFormat) return;
    DrawTextWithFace(hdc, x, y, cx, cy, text, size, L"Segoe UI", format, false, colour);
}

void DrawTextAlignedWithFont(HDC hdc, int x, int y, int cx, int cy, const wchar_t* text, int size,
                             const wchar_t* faceName, int mode, COLORREF colour) {
    const UINT format = FormatOfMode(mode, true);
    if (!text || format == kNoFormat) return;
    DrawTextWithFace(hdc, x, y, cx, cy, text, size, faceName, format, mode == 5, colour);
}
