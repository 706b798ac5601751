#pragma once

#include <windows.h>

#include <functional>

// The main window's pages and how a new page comes in.

// Page names. A switch stores one of these constants (or a copy the program keeps
// for the rest of the run): transitions detect a page change by pointer.
namespace pv {
inline constexpr wchar_t kPageInit[] = L"Init";
inline constexpr wchar_t kPageInit2[] = L"Init2";
inline constexpr wchar_t kPageOobe[] = L"OOBE";
inline constexpr wchar_t kPageTipPanel[] = L"TipPanel";
inline constexpr wchar_t kPageExtensions[] = L"Extensions";
inline constexpr wchar_t kPageAbout[] = L"CreatorsOfPavolet";
inline constexpr wchar_t kPageListPanel[] = L"ListPanel";
inline constexpr wchar_t kPageViewPanel[] = L"ViewPanel";
}  // namespace pv

extern const wchar_t* gCurrentPage;   // the page shown
extern const wchar_t* gPreviousPage;  // the page shown before the last switch
extern int gPageDirty;                // 0 cached image current, 1 re-render and show, 2 re-render only
extern HDC gPageCacheDc;              // the cached image of the current page (client size)
extern int gTransitionState;          // 0 next paint animates, 1 next one blits, other: nothing

// Paints the whole page into a client-size memory DC.
using PagePainter = std::function<void(HWND, HDC)>;

struct SlideJob {
    HDC windowDc;
    HDC pageDc;
    RECT client;
    HGDIOBJ displaced;
    HBITMAP pageBitmap;
};

namespace pv {
// previous := current, current := page; the caller invalidates.
void SwitchPage(const wchar_t* page);
// Whether `page` is the page shown, by name.
bool IsCurrentPage(const wchar_t* page);
// Whether the page shown is the very text `literal`: the list and view pages are
// known by the literal their module stores, not by a name from elsewhere.
bool IsCurrentPageLiteral(const wchar_t* literal);
// A switch not yet painted: pages are compared by pointer here, so a second switch
// to the same name still comes in with its transition.
bool IsPageSwitchPending();
}  // namespace pv

void RevealDown(HWND hwnd, int left, int top, int right, int bottom);
void RevealUp(HWND hwnd, int left, int right, int bottom);
void FadeBlend(HDC destination, HDC source, int speed, int left, int top, int right, int bottom);
void SlideUpFade(HDC destination, HDC source, int left, int top, int right, int bottom);
void ZoomFade(HDC destination, HDC source, int left, int top, int right, int bottom);
DWORD WINAPI SlideInFromRight(LPVOID job);
void PaintDoubleBuffered(HWND hwnd, HDC hdc, PagePainter painter);
int PaintWithThreadedTransition(HWND hwnd, HDC hdc, PagePainter painter);
int PaintWithTransition(HWND hwnd, HDC hdc, PagePainter painter, int type);
void PaintPageWithTransition(HWND hwnd, HDC hdc, PagePainter painter, int type, int cacheMode);
