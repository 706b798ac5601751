/*
 * Paints the current page, plainly or with an animation when the page has just been switched.
 * SwitchPage only moves two pointers; the next PaintPageWithTransition sees that they differ, runs
 * the transition and makes them equal again. Without a switch it copies a cached image or renders
 * the page, as the cache mode and gPageDirty say. The animations run inside the paint call, which
 * returns when they are over.
 */
#include "ui/windows/page_transitions.h"

#include <cmath>
#include <cwchar>
#include <initializer_list>

#include "ui/app_window.h"
#include "ui/drawing/gdi_capture.h"
#include "ui/messages.h"
#include "ui/util/easing.h"
#include "ui/windows/message_pump.h"

const wchar_t* gCurrentPage = pv::kPageInit;
const wchar_t* gPreviousPage = pv::kPageInit;
int gPageDirty = 1;
HDC gPageCacheDc = nullptr;
int gTransitionState = 0;

namespace {

// These two belong to gPageCacheDc: the bitmap stays selected in it, and the displaced object goes
// back before the bitmap is deleted.
HBITMAP gPageCacheBitmap = nullptr;
HGDIOBJ gPageCacheDisplaced = nullptr;

// A client-size memory DC holding a freshly painted page.
struct PageCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ displaced = nullptr;
    int width = 0, height = 0;

    PageCanvas(HWND hwnd, HDC compatible) {
        RECT client{};
        GetClientRect(hwnd, &client);
        width = client.right - client.left;
        height = client.bottom - client.top;
        dc = CreateCompatibleDC(compatible);
        // An empty client area still gets a 1 x 1 bitmap, so the painter has something to draw on.
        bitmap = CreateCompatibleBitmap(compatible, width > 0 ? width : 1, height > 0 ? height : 1);
        displaced = SelectObject(dc, bitmap);
    }
    void Paint(HWND hwnd, const PagePainter& painter) {
        if (painter) painter(hwnd, dc);
    }
    // Hands the DC and bitmap over to someone who frees them.
    void Release() { dc = nullptr; bitmap = nullptr; }
    ~PageCanvas() {
        if (!dc) return;
        SelectObject(dc, displaced);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

void AlphaBlendWhole(HDC dst, int x, int y, int w, int h, HDC src, int srcW, int srcH, BYTE alpha) {
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
    AlphaBlend(dst, x, y, w, h, src, 0, 0, srcW, srcH, blend);
}

void FreePageCache() {
    if (!gPageCacheDc) return;
    SelectObject(gPageCacheDc, gPageCacheDisplaced);
    DeleteObject(gPageCacheBitmap);
    DeleteDC(gPageCacheDc);
    gPageCacheDc = nullptr;
    gPageCacheBitmap = nullptr;
}

// Takes over the canvas's DC and bitmap as the new cache instead of copying them; without Release
// the canvas would delete them on return.
void RenderPageCache(HWND hwnd, HDC hdc, const PagePainter& painter, bool show) {
    FreePageCache();
    PageCanvas canvas(hwnd, hdc);
    canvas.Paint(hwnd, painter);
    if (show) BitBlt(hdc, 0, 0, canvas.width, canvas.height, canvas.dc, 0, 0, SRCCOPY);
    gPageCacheDc = canvas.dc;
    gPageCacheBitmap = canvas.bitmap;
    gPageCacheDisplaced = canvas.displaced;
    canvas.Release();
    gPageDirty = 0;
}

void CopyPageCache(HWND hwnd, HDC hdc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    BitBlt(hdc, 0, 0, client.right, client.bottom, gPageCacheDc, 0, 0, SRCCOPY);
}

}  // namespace

namespace pv {

void SwitchPage(const wchar_t* page) {
    gPreviousPage = gCurrentPage;
    gCurrentPage = page;
}

bool IsCurrentPage(const wchar_t* page) { return gCurrentPage && page && wcscmp(gCurrentPage, page) == 0; }

bool IsCurrentPageLiteral(const wchar_t* literal) { return gCurrentPage == literal; }

bool IsPageSwitchPending() { return gCurrentPage != gPreviousPage; }

}  // namespace pv

// Each step repaints a taller band from the top on a cubic ease-out: with bottom 399 it is 57 high
// at i = 1, 350 at i = 10 and 399 at i = 19. WM_PAINT is sent, not posted, so a band is drawn
// before the pause.
void RevealDown(HWND hwnd, int left, int top, int right, int bottom) {
    for (int i = 1; i <= 19; ++i) {
        const double t = i / 20.0 - 1;
        RECT band{0, 0, right - left, static_cast<int>((t * t * t + 1) * (bottom + 1))};
        InvalidateRect(hwnd, &band, FALSE);
        SendMessageW(hwnd, WM_PAINT, 0, 0);
        Sleep(10);
    }
    RECT all{0, 0, right - left, bottom - top};
    InvalidateRect(hwnd, &all, FALSE);
    SendMessageW(hwnd, WM_PAINT, 0, 0);
}

// The band grows upwards to 40 below the top: with bottom 440, i = 10 gives h = 350 and rows 90 to
// 440.
void RevealUp(HWND hwnd, int left, int right, int bottom) {
    const double d = bottom - 40;
    for (int i = 1; i <= 19; ++i) {
        const double t = i / 20.0 - 1;
        const double h = (t * t * t + 1) * d;
        const int top = static_cast<int>(bottom - h);
        RECT band{0, top, right - left, static_cast<int>(h) + top};
        InvalidateRect(hwnd, &band, FALSE);
        SendMessageW(hwnd, WM_PAINT, 0, 0);
        Sleep(10);
    }
}

// Blends the page over what earlier steps left, so the cover adds up: two steps at alpha 10 leave
// about 92% of the old picture. The closing alpha of 255 replaces the rest.
void FadeBlend(HDC destination, HDC source, int speed, int left, int top, int right, int bottom) {
    const int w = right - left, h = bottom - top;
    for (int i = 1;; ++i) {
        const double e = pv::FadeBlendLevel(i, speed);
        AlphaBlendWhole(destination, 0, 0, w, h, source, w, h, static_cast<BYTE>(static_cast<int>(e) & 255));
        if (e > 49) break;
        Sleep(1);
    }
    AlphaBlendWhole(destination, 0, 0, w, h, source, w, h, 255);
}

// Each frame starts again from the captured picture, so unlike in FadeBlend the alpha does not add
// up. At e = 100 the page is drawn 310 pixels down with alpha 100; at 255 it is in place and
// opaque.
void SlideUpFade(HDC destination, HDC source, int left, int top, int right, int bottom) {
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return;
    HBITMAP capture = CaptureClientBitmap(gMainWindow, destination);
    HDC captureDc = CreateCompatibleDC(destination);
    HGDIOBJ captureOld = SelectObject(captureDc, capture);
    for (int i = 1;; ++i) {
        const double e = pv::SlideUpFadeLevel(i);
        HDC frame = CreateCompatibleDC(destination);
        HBITMAP frameBitmap = CreateCompatibleBitmap(destination, w, h);
        HGDIOBJ frameOld = SelectObject(frame, frameBitmap);
        BitBlt(frame, 0, 0, w, h, captureDc, 0, 0, SRCCOPY);
        AlphaBlendWhole(frame, 0, static_cast<int>(510 - 2 * e), w, h, source, w, h,
                        static_cast<BYTE>(static_cast<int>(e) & 255));
        BitBlt(destination, 0, 0, w, h, frame, 0, 0, SRCCOPY);
        SelectObject(frame, frameOld);
        DeleteObject(frameBitmap);
        DeleteDC(frame);
        Sleep(1);
        if (e > 254) break;
    }
    AlphaBlendWhole(destination, 0, 0, w, h, source, w, h, 255);
    SelectObject(captureDc, captureOld);
    DeleteDC(captureDc);
    if (capture) DeleteObject(capture);
}

// Draws the page inset by k on every side, larger and more opaque at each step: 800 x 600 with k =
// 40 gives 720 x 520 at alpha 10. The last step covers the whole area at 255.
void ZoomFade(HDC destination, HDC source, int left, int top, int right, int bottom) {
    const int w = right - left, h = bottom - top;
    static const struct { int k; BYTE alpha; } kSteps[] = {
        {40, 10}, {35, 20}, {30, 30}, {25, 40}, {20, 55}, {16, 67}, {13, 91},
        {10, 110}, {7, 150}, {5, 210}, {3, 230}, {2, 240}, {1, 249}, {0, 255}};
    for (const auto& step : kSteps) {
        Sleep(10);
        const int cw = w - 2 * step.k, ch = h - 2 * step.k;
        if (cw > 0 && ch > 0) AlphaBlendWhole(destination, step.k, step.k, cw, ch, source, w, h, step.alpha);
    }
}

// Pauses 8 ms between positions, but not before the first. It frees the job's DC and bitmap at the
// end; the job itself stays the caller's.
DWORD WINAPI SlideInFromRight(LPVOID param) {
    auto* job = static_cast<SlideJob*>(param);
    const int w = job->client.right - job->client.left;
    const int h = job->client.bottom - job->client.top;
    bool first = true;
    for (int x : pv::SlideInPositions(w, job->client.right)) {
        if (!first) PumpMessagesFor(8);
        first = false;
        BitBlt(job->windowDc, x, 0, w, h, job->pageDc, 0, 0, SRCCOPY);
    }
    SelectObject(job->pageDc, job->displaced);
    DeleteObject(job->pageBitmap);
    DeleteDC(job->pageDc);
    return 0;
}

void PaintDoubleBuffered(HWND hwnd, HDC hdc, PagePainter painter) {
    PageCanvas canvas(hwnd, hdc);
    canvas.Paint(hwnd, painter);
    BitBlt(hdc, 0, 0, canvas.width, canvas.height, canvas.dc, 0, 0, SRCCOPY);
}

// Animates when gTransitionState is 0 and leaves it at 1; at 1 it copies the page straight and
// goes back to 0. Any other state draws nothing and returns 0.
int PaintWithThreadedTransition(HWND hwnd, HDC hdc, PagePainter painter) {
    PageCanvas canvas(hwnd, hdc);
    canvas.Paint(hwnd, painter);
    if (gTransitionState == 1) {
        BitBlt(hdc, 0, 0, canvas.width, canvas.height, canvas.dc, 0, 0, SRCCOPY);
        gTransitionState = 0;
        return -1;
    }
    if (gTransitionState != 0) return 0;
    SlideJob job{hdc, canvas.dc, {0, 0, canvas.width, canvas.height}, canvas.displaced, canvas.bitmap};
    GetClientRect(hwnd, &job.client);
    canvas.Release();  // the slide thread frees them
    HANDLE thread = CreateThread(nullptr, 0, SlideInFromRight, &job, 0, nullptr);
    if (thread) {
        // The thread uses job, which is on this stack, and the caller's hdc, so this function must
        // not return before it ends.
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    } else {
        SlideInFromRight(&job);
    }
    gTransitionState = 1;
    return -1;
}

// Follows the same gTransitionState steps as PaintWithThreadedTransition, but its effects run on
// this thread. A type outside 2 to 4 draws nothing yet still sets the state to 1.
int PaintWithTransition(HWND hwnd, HDC hdc, PagePainter painter, int type) {
    PageCanvas canvas(hwnd, hdc);
    canvas.Paint(hwnd, painter);
    if (gTransitionState == 1) {
        BitBlt(hdc, 0, 0, canvas.width, canvas.height, canvas.dc, 0, 0, SRCCOPY);
        gTransitionState = 0;
        return -1;
    }
    if (gTransitionState != 0) return 0;
    RECT r{0, 0, canvas.width, canvas.height};
    switch (type) {
    case 2: SlideUpFade(hdc, canvas.dc, r.left, r.top, r.right, r.bottom); break;
    case 3: ZoomFade(hdc, canvas.dc, r.left, r.top, r.right, r.bottom); break;
    case 4: FadeBlend(hdc, canvas.dc, 30, r.left, r.top, r.right, r.bottom); break;
    default: break;
    }
    gTransitionState = 1;
    return -1;
}

// In cache mode 2 a plain paint renders afresh; other modes reuse the cached image until
// gPageDirty changes. A switch with a type that has no case draws nothing, but still counts as
// painted.
void PaintPageWithTransition(HWND hwnd, HDC hdc, PagePainter painter, int type, int cacheMode) {
    if (!pv::IsPageSwitchPending()) {
        if (cacheMode == 2) {
            PaintDoubleBuffered(hwnd, hdc, painter);
        } else if (gPageDirty == 0 && gPageCacheDc) {
            CopyPageCache(hwnd, hdc);
        } else if (gPageDirty == 2) {
            RenderPageCache(hwnd, hdc, painter, false);
        } else {
            // Dirty, or no cache yet.
            RenderPageCache(hwnd, hdc, painter, true);
        }
        gTransitionState = 0;
        return;
    }
    switch (type) {
    case 0: PaintWithThreadedTransition(hwnd, hdc, painter); break;
    case 2:
    case 3: PaintWithTransition(hwnd, hdc, painter, type); break;
    case 104:
        PaintWithTransition(hwnd, hdc, painter, 4);
        SetTimer(hwnd, pv::kTimerRepaint, 10, nullptr);
        break;
    default: break;
    }
    // An effect leaves 1 here; back at 0, the next switch animates instead of being copied
    // straight.
    gTransitionState = 0;
    // The cache was not renewed by the transition, so the next plain paint must render this page.
    if (cacheMode == 0) gPageDirty = 1;
    // Ends the pending switch; without it each later paint would run the transition again.
    gPreviousPage = gCurrentPage;
}
