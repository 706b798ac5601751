/*
 * Draws a component document into a device context, object by object in the order the document
 * yields them, so later ones paint over earlier ones. A file is read and normalised to text,
 * parsed, and each Rect, Text or Load object is read through the layout functions and drawn at
 * once; other names are passed over. A Load object first fetches a value from a second file, then
 * may show it in a message box or draw it as an icon. The pending box and the supersampling
 * scratch data are global, so calls share them.
 */
#include "markup/component_renderer.h"

#include <algorithm>

#include "markup/component_layout.h"
#include "markup/kxs_text.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/control_style.h"
#include "ui/drawing/file_icons.h"
#include "ui/drawing/gdi_gradients.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/drawing/supersampled_buttons.h"
#include "ui/util/codepage.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_writer.h"
#include "ui/util/text_util.h"
#include "ui/windows/backdrop_viewers.h"

namespace {

// A document's message box waits for the message loop: shown from inside a
// paint, its own loop would repaint the window and open the next one inside it.
struct QueuedMessageBox {
    HWND owner = nullptr;
    std::wstring text;
    UINT_PTR timer = 0;
    bool showing = false;
};

QueuedMessageBox gQueuedBox;

void CALLBACK ShowQueuedMessageBox(HWND, UINT, UINT_PTR id, DWORD) {
    // A SetTimer timer repeats until killed, and with no window its returned id is what KillTimer
    // needs.
    KillTimer(nullptr, id);
    QueuedMessageBox& box = gQueuedBox;
    if (id != box.timer) return;
    box.timer = 0;
    if (box.showing) return;
    // MessageBoxW runs its own message loop, in which the document may be painted again; this flag
    // makes QueueMessageBox drop those requests.
    box.showing = true;
    const std::wstring text = box.text;
    // The owner may have been destroyed between the paint and this tick.
    MessageBoxW(IsWindow(box.owner) ? box.owner : nullptr, text.c_str(), text.c_str(), MB_OK);
    box.showing = false;
}

void QueueMessageBox(HWND owner, const std::wstring& text) {
    QueuedMessageBox& box = gQueuedBox;
    // One box at a time: requests made while one waits or is open are dropped, not stored. If
    // SetTimer fails it returns 0, so the next paint can try again.
    if (box.showing || box.timer) return;
    box.owner = owner;
    box.text = text;
    box.timer = SetTimer(nullptr, 0, 0, ShowQueuedMessageBox);
}

std::string ToCodePage(UINT codePage, const std::wstring& text) {
    // WideCharToMultiByte fails on a length of 0. The explicit length also means that no
    // terminator is counted, so n is exactly the size of the string.
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, "?",
                                      nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, "?", nullptr);
    return out;
}

void FillSolid(HDC hdc, int x, int y, int cx, int cy, COLORREF colour) {
    RECT area{x, y, x + cx, y + cy};
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(hdc, &area, brush.Get());
}

void DrawRoundedRect(HWND hwnd, HDC hdc, const pv::ComponentRect& rect, COLORREF colour) {
    // The drawing parameters travel in the global ButtonScratch, so they are set before the render
    // call; the picture is then taken from gSupersampleCanvas.
    ButtonScratchBlock& b = ButtonScratch;
    b.x = rect.x - 2;
    b.y = rect.y - 1;
    b.cx = rect.cx + 6;
    b.cy = rect.cy + 6;
    b.text = L"";
    b.targetDc = hdc;
    b.cornerRadius = rect.radius;
    b.style = KestrixControlStyle(colour, pv::PaletteText(), 0xD16B0F, 0, 0, 0, 0, 18, 8);
    RenderSupersampled(hwnd, RenderRoundButton4x, std::max(rect.cx + 6, rect.cy + 6), rect.cy + 6);
    // The copy starts one pixel left of x and is cx + 1 wide, so it ends at x + cx.
    if (gSupersampleCanvas.dc)
        BitBlt(hdc, rect.x - 1, rect.y, rect.cx + 1, rect.cy + 1, gSupersampleCanvas.dc, 0, 0, SRCCOPY);
}

void DrawBlurredRect(HDC hdc, const pv::ComponentRect& rect) {
    int radius = 0, factor = 0, threads = 0;
    // The factor divides the size below, so anything under 1 must stop here.
    if (!pv::ParseKxsBlurInfo(rect.blur, radius, factor, threads) || radius < 1 || factor < 1) return;
    // The blur keeps this bitmap and deletes it itself at its next call.
    HBITMAP blurred = BlurAreaToBitmap(hdc, rect.x, rect.y, rect.cx, rect.cy, radius, factor, threads != 0);
    if (!blurred) return;
    pv::MemoryDc source(hdc);
    pv::SelectedObject use(source.Get(), blurred);
    // HALFTONE mode needs the brush origin set after it. Both are put back, since the device
    // context belongs to the caller.
    const int oldMode = SetStretchBltMode(hdc, HALFTONE);
    POINT oldOrigin{};
    SetBrushOrgEx(hdc, 0, 0, &oldOrigin);
    // The blurred picture is smaller by the factor: for 200 x 100 and factor 4, the 50 x 25 source
    // is stretched back.
    StretchBlt(hdc, rect.x, rect.y, rect.cx, rect.cy, source.Get(), 0, 0, rect.cx / factor, rect.cy / factor,
               SRCCOPY);
    SetBrushOrgEx(hdc, oldOrigin.x, oldOrigin.y, nullptr);
    SetStretchBltMode(hdc, oldMode);
}

void DrawRect(HWND hwnd, HDC hdc, pv::ComponentRect rect, int areaWidth, int areaHeight) {
    pv::PlaceComponentRect(rect, areaWidth, areaHeight);
    switch (rect.style) {
    case pv::ComponentRectStyle::kPlain: {
        // A "Color" that is missing or cannot be read fills black.
        std::uint32_t colour = 0;
        int alpha = 0;
        pv::ParseKxsRectColour(rect.colour, colour, alpha);
        // Plain RGB yields alpha 0, so 0 selects the opaque branches; the radius counts only
        // there.
        if (alpha >= 1)
            FillRectAlpha(hdc, rect.x, rect.y, rect.cx, rect.cy, alpha, colour);
        else if (rect.radius > 0)
            DrawRoundedRect(hwnd, hdc, rect, colour);
        else
            FillSolid(hdc, rect.x, rect.y, rect.cx, rect.cy, colour);
        break;
    }
    case pv::ComponentRectStyle::kGradient: {
        int angle = 0;
        std::uint32_t from = 0, to = 0;
        if (pv::ParseKxsGradient(rect.gradient, angle, from, to))
            DrawLinearGradient(hdc, rect.x, rect.y, rect.cx, rect.cy, from, to, angle);
        break;
    }
    case pv::ComponentRectStyle::kBlur:
        DrawBlurredRect(hdc, rect);
        break;
    case pv::ComponentRectStyle::kWallpaper: {
        // The last two arguments are screen coordinates: a window at 100 and a rectangle at x 20
        // give 120.
        RECT window{};
        GetWindowRect(hwnd, &window);
        pv::CopyBackdrop(hwnd, hdc, rect.x, rect.y, rect.cx, rect.cy, window.left + rect.x, window.top + rect.y);
        break;
    }
    }
}

void DrawTextObject(HDC hdc, const kxs::parser::basic_object<wchar_t>& object, int areaWidth, int areaHeight) {
    // The clock is read anew for each object drawn, so a Time text shows the moment of the last
    // paint.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    pv::ComponentText text = pv::ReadComponentText(object, {now.wHour, now.wMinute, now.wSecond});
    pv::PlaceComponentText(text, areaWidth, areaHeight);
    DrawTextAlignedWithFont(hdc, text.x, text.y, text.cx, text.cy, text.text.c_str(), text.size, text.font.c_str(),
                            1, text.colour);
}

void RunLoad(HWND hwnd, HDC hdc, const kxs::parser::basic_object<wchar_t>& object) {
    pv::ComponentLoad load = pv::ReadComponentLoad(object);
    std::wstring value;
    FetchKxsValue(load.file, value, load.isAnsi, load.region, load.get, load.object);
    if (load.flag == L"MsgBox") {
        QueueMessageBox(hwnd, value);
    } else if (load.flag == L"DrawIcon" && value != L"NULL" && !pv::IsNetworkPath(value)) {
        DrawFileIcon(hdc, value.c_str(), load.x, load.y, load.cx);
    }
}

}  // namespace

void DrawKxsFile(HWND hwnd, HDC hdc, const wchar_t* path, int areaMode, int areaWidth, int areaHeight) {
    const std::wstring text = ReadUtf8TextFile(path);
    KxsStringDocument document(text.c_str());
    DrawKxsDocument(hdc, hwnd, document, areaMode, areaWidth, areaHeight);
}

void DrawKxsDocument(HDC hdc, HWND hwnd, KxsStringDocument& document, int areaMode, int areaWidth, int areaHeight) {
    if (areaMode != pv::kKxsAreaGiven) {
        RECT client{};
        GetClientRect(hwnd, &client);
        areaWidth = client.right;
        areaHeight = client.bottom;
    }
    // Must come before the walk, which also looks up references to other objects.
    document.Parse();
    for (const KxsObjectEntry<wchar_t> entry : document) {
        if (entry.first == L"Rect")
            DrawRect(hwnd, hdc, pv::ReadComponentRect(entry.second, document), areaWidth, areaHeight);
        else if (entry.first == L"Text")
            DrawTextObject(hdc, entry.second, areaWidth, areaHeight);
        else if (entry.first == L"Load")
            RunLoad(hwnd, hdc, entry.second);
    }
}

std::wstring ReadUtf8TextFile(const wchar_t* path) {
    std::string bytes;
    if (!path || !pv::ReadFileBytes(path, bytes)) return {};
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    // Text mode: CR LF ends a line as LF does, and every line ends in a line feed.
    std::string lines;
    lines.reserve(bytes.size() + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only the CR is skipped; the LF follows on the next turn. A CR on its own stays.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        lines += bytes[i];
    }
    if (!lines.empty() && lines.back() != '\n') lines += '\n';
    return pv::Utf8ToWide(lines);
}

void FetchKxsValue(std::wstring& file, std::wstring& out, int isAnsi, const std::wstring& section,
                   const std::wstring& key, const std::wstring& objectName) {
    std::optional<std::wstring> path = pv::ExpandComponentPath(file, gDataPaths.componentsDir);
    std::wstring value;
    if (!path) {
        // A refused path is not opened: the value stays empty and file only has its blanks undone.
        ReplaceAll(file, L"%20", L" ");
    } else if (isAnsi == 0) {
        file = *path;
        KxsWideFileDocument document(file.c_str());
        document.section = section;
        document.Get<std::wstring>(key, value, objectName);
    } else if (isAnsi == 1) {
        file = *path;
        // Narrow paths are opened in the ANSI code page; the texts are compared
        // with the file's bytes in the OEM one.
        const std::string narrowPath = ToCodePage(CP_ACP, file);
        KxsFileDocument document(narrowPath.c_str());
        document.section = ToCodePage(CP_OEMCP, section);
        // The returned array is owned here: it is copied into value, then released with delete[].
        wchar_t* text = GetKxsTextInObject(document, ToCodePage(CP_OEMCP, key), ToCodePage(CP_OEMCP, objectName));
        value = text;
        delete[] text;
    } else {
        file = *path;
        // For an isAnsi other than 0 or 1 no file is opened.
        value = pv::kKxsSentinelW;
    }
    ReplaceAll(value, L"%20", L" ");
    out = value;
}
