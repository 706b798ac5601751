/*
 * Keeps a list of card paths in a file and shows it as a scrolling column in a tab, with a second
 * mode for adding a card. An uncached paint reads the file, lays out the cards and renders them
 * into a tall memory canvas, which later paints reuse until a flag asks for a rebuild. Edits run
 * the other way: gCards is changed, SaveCards writes it, the cache flag is cleared and the tab is
 * revealed anew. Card positions are list coordinates, so hit tests and the hover thread subtract
 * gCardScrollPos to reach the window. That thread draws straight onto the window and gives up when
 * gPageDirty becomes 1.
 */
#include "shell/pages/card_list.h"

#include <io.h>

#include <algorithm>
#include <cwctype>
#include <memory>

#include "markup/component_renderer.h"
#include "markup/component_window.h"
#include "shell/launch_router.h"
#include "shell/main_window.h"
#include "shell/nav_bar.h"
#include "shell/pages/card_file.h"
#include "shell/pages/init_page.h"
#include "shell/title_bar.h"
#include "ui/app_window.h"
#include "ui/controls/click_model.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_buffers.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersample.h"
#include "ui/drawing/supersampled_buttons.h"
#include "ui/util/codepage.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_aside.h"
#include "ui/util/file_writer.h"
#include "ui/windows/file_dialogs.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/page_transitions.h"
#include "ui/windows/popup_menu.h"
#include "widgets/placement/placement_overlay.h"

// Slots count from 1, so the 32 entries serve slots 1 to 31 and entry 0 stays unused.
std::vector<CardRecord> gCards(32);
int gCardCount = 0;
BYTE gCardsFileExists = 0;
int gCardsTabMode = 0;
int gCardScrollPos = 0;
int gCardListHeight = 2000;
int gCardScrollSlack = 0;
const wchar_t* gScrollPageName = L"zny!CEYO";
int gScrollTab = 0;
HDC gCardListDc = nullptr;
BYTE gCardListCacheValid = 0;
HBITMAP gCardShadowBitmap = nullptr;
BYTE gCardShadowValid = 0;
HBITMAP gCardsPaneBlurBitmap = nullptr;
BYTE gCardsPaneBlurValid = 0;
Kestrix::KestrixControl gAddCardButton;
Kestrix::KestrixControl gCardsPaneCloseButton;
Kestrix::KestrixControl gLoadCardFileButton;

namespace {

// Starts with a backslash because CardsFilePath appends it directly to the folder.
constexpr wchar_t kCardsFileName[] = L"\\Cards.kxs";
constexpr COLORREF kNoticeColour = 0x5B524D;

HBITMAP gCardListBitmap = nullptr;
// The bitmap the canvas DC was created with; it goes back into the DC before the canvas bitmap is
// deleted.
HGDIOBJ gCardListDisplaced = nullptr;
SIZE gCardsPaneBlurSize{};
SIZE gCardShadowSize{};

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

// Compares the last four characters without regard to case, so "A.KXS" counts as a document.
bool IsKxsDocument(const std::wstring& path) {
    if (path.size() < 4) return false;
    std::wstring end = path.substr(path.size() - 4);
    for (wchar_t& c : end) c = static_cast<wchar_t>(std::towlower(c));
    return end == L".kxs";
}

// Takes edges, not a size as FillRectAlpha does, and right and bottom are excluded: a top of 100
// with a bottom of 101 fills one pixel row.
void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT r{left, top, right, bottom};
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush.Get());
}

// The order matters: GDI does not delete a bitmap that is still selected into a DC.
void FreeCardListCache() {
    if (!gCardListDc) return;
    SelectObject(gCardListDc, gCardListDisplaced);
    DeleteObject(gCardListBitmap);
    DeleteDC(gCardListDc);
    gCardListDc = nullptr;
    gCardListBitmap = nullptr;
    gCardListDisplaced = nullptr;
}

bool MakeCardListCache(HDC reference, int width, int height) {
    FreeCardListCache();
    gCardListDc = CreateCompatibleDC(reference);
    // The bitmap is made from the reference DC because a new memory DC is monochrome. The minimum
    // of 1 avoids a zero size, for which GDI would return a monochrome bitmap too.
    gCardListBitmap = CreateCompatibleBitmap(reference, std::max(width, 1), std::max(height, 1));
    if (!gCardListDc || !gCardListBitmap) {
        if (gCardListBitmap) DeleteObject(gCardListBitmap);
        if (gCardListDc) DeleteDC(gCardListDc);
        // After a failure both handles are null, and PaintCardsTab then leaves out the list.
        gCardListDc = nullptr;
        gCardListBitmap = nullptr;
        return false;
    }
    gCardListDisplaced = SelectObject(gCardListDc, gCardListBitmap);
    return true;
}

// A copy of the small blurred picture, which the blur keeps only until its next call.
HBITMAP CopyBitmap(HDC reference, HBITMAP source, int width, int height) {
    if (!source || width <= 0 || height <= 0) return nullptr;
    pv::MemoryDc from(reference);
    pv::MemoryDc to(reference);
    HBITMAP copy = CreateCompatibleBitmap(reference, width, height);
    if (!from || !to || !copy) {
        if (copy) DeleteObject(copy);
        return nullptr;
    }
    pv::SelectedObject useFrom(from.Get(), source);
    pv::SelectedObject useTo(to.Get(), copy);
    BitBlt(to.Get(), 0, 0, width, height, from.Get(), 0, 0, SRCCOPY);
    return copy;
}

// The cards, or the empty notice, on the list's canvas; the cards as LoadCards left them.
void DrawCardsPage(HWND window, HDC dc, int loaded) {
    const SIZE size = ClientSize(window);
    const int w = size.cx, h = size.cy;
    // Covers the same height as the canvas when there are cards: three cards 200 high need 230 * 4
    // + h, one spare card step and one window height below the list.
    FillSolid(dc, 0, 0, w, (gCards[1].cy + 30) * (gCardCount + 1) + h, pv::PaletteColor());
    // Both tests are needed: when the file is missing, LoadCards returns -1 without touching
    // gCardCount, which may still hold an earlier number.
    if (loaded == -1 || gCardCount == 0) {
        DrawTextAlignedWithFont(dc, 0, 0, w, h, L"这里还没有卡片哦~", 32, L"Segoe UI", 1, kNoticeColour);
        DrawTextAlignedWithFont(dc, 0, 0, w, h + 70, L"卡片可以提供自定义组件和其他扩展性功能.", 18, L"Segoe UI", 1,
                                kNoticeColour);
        DrawTextAlignedWithFont(dc, 0, 0, w, h + 115, L"快添加卡片,遇见新的惊喜吧~", 18, L"Segoe UI", 1,
                                kNoticeColour);
        return;
    }
    for (int n = 1; n <= gCardCount; ++n) {
        CardRecord& c = gCards[n];
        PaintCard(window, dc, c.x, c.y, c.cx, c.cy, c.path);
        c.window = window;
        c.dc = dc;
    }
}

void PaintAddCardPane(HWND window, HDC dc, int w, int h) {
    // The picture is taken from the window once per opening of the pane, because EnterAddCardMode
    // clears the flag. It is set even if the blur failed, so the paint does not retry each time.
    if (!gCardsPaneBlurValid) {
        pv::WindowDc screen(window);
        if (gCardsPaneBlurBitmap) DeleteObject(gCardsPaneBlurBitmap);
        gCardsPaneBlurBitmap = nullptr;
        if (screen.Get()) {
            HBITMAP small = BlurAreaToBitmapSigma(screen.Get(), 0, 0, w, h, 8, true, false, 6.0);
            gCardsPaneBlurBitmap = CopyBitmap(screen.Get(), small, w / 8, h / 8);
        }
        gCardsPaneBlurSize = {w, h};
        gCardsPaneBlurValid = 1;
    }
    // The blurred picture has an eighth of the recorded size: a window of 800 by 600 gives 100 by
    // 75 pixels, stretched back over the whole pane.
    StretchBack(dc, gCardsPaneBlurBitmap, gCardsPaneBlurSize.cx / 8, gCardsPaneBlurSize.cy / 8, 0, 0, w, h);
    FillRectAlpha(dc, 0, 0, w, h, 200, pv::PaletteColor());

    const COLORREF text = pv::PaletteText();
    ButtonScratchBlock& b = ButtonScratch;
    b.x = w - 204;
    b.y = 61;
    b.cx = 200;
    b.cy = 200;
    b.text = L"";
    b.targetDc = dc;
    b.cornerRadius = 8;
    b.style = KestrixControlStyle(pv::PaletteTone10(), text, 0xD16B0F, 0, 0, 0, 0, 18, 8);
    RenderSupersampled(window, RenderRoundButton4x, 200, 200);
    if (gSupersampleCanvas.dc) BitBlt(dc, w - 204, 61, 185, 195, gSupersampleCanvas.dc, 0, 0, SRCCOPY);

    gCardsPaneCloseButton.DefineAndDraw(L"Text", window, dc, w - 90, 60, 35, 35, [window] { LeaveAddCardMode(window); },
                                        L"×", KestrixControlStyle(0xC85C6C, text, 0xFA8E9E, 0, 0, 0, 0, 30, 8));
    FillSolid(dc, w - 180, 100, w - 40, 101, text);
    gLoadCardFileButton.DefineAndDraw(L"Text", window, dc, w - 180, 100, 140, 35, [window] { AddCardFromFile(window); },
                                      L"从文件加载(.kxs)",
                                      KestrixControlStyle(0xC85C6C, text, 0xFA8E9E, 0, 0, 0, 0, 18, 8));
}

void PaintHeaderBand(HDC dc, int w) {
    const int t = gTitleOffset;
    if (gCardScrollPos < 10) {
        FillSolid(dc, 0, t, w, t + 70, pv::PaletteTone10());
    } else {
        // Blurs what the DC already holds, so the list must have been painted before the band.
        BlurDcArea(dc, 4, 4, false, 0, t, w, 70);
        FillRectAlpha(dc, 0, t, w, 70, 200, pv::PaletteTone13());
        // A soft shadow under the band, with alpha falling from 100 on its first row by 10 a row
        // to 0 on the last.
        for (int r = 0; r <= 10; ++r) FillRectAlpha(dc, 0, t + 70 + r, w, 1, 100 - 10 * r, 0x141414);
    }
    FillRectAlpha(dc, 0, t + 69, w, 1, 30, pv::PaletteText());
}

void PaintScrollThumb(HDC dc, int w, int h) {
    const int v = h - 110;
    const int l = gCardListHeight;
    if (v <= 0 || l <= 0) return;
    // The thumb is to the track as the track is to the list. For h = 610 and a list of 2000, v =
    // 500, s = 125 and q = 4; at scroll position 1000 the thumb starts at 1000 / 4 + 110 = 360.
    // The checks around these lines prevent a division by zero.
    const int s = v * v / l;
    if (s <= 0) return;
    const int q = v / s;
    if (q <= 0) return;
    const int t = static_cast<int>(static_cast<double>(gCardScrollPos) / q + 110);
    FillSolid(dc, w - 6, t, w - 1, t + s, pv::PaletteTone30());
}

bool Takes(Kestrix::KestrixControl& control) { return control.window && control.HandleMouse() == 0; }

void OpenCard(const CardRecord& card, HWND window) {
    if (IsKxsDocument(card.path)) {
        const POINT cursor = CursorOnScreen();
        OpenComponentWindow(cursor.x + 10, cursor.y + 10, card.path.c_str());
        return;
    }
    // A program or shortcut: the shell starts it.
    LaunchRequest request;
    request.command = card.path.c_str();
    request.hwnd = window;
    RunLaunchCommand(request);
}

void ShowCardMenu(HWND window, int index) {
    PopupMenuDescriptor menu;
    menu.closeMode = kMenuShadowed;
    menu.itemTexts[1] = L"创建该组件";
    // The index is captured by value, so the callback does not depend on this function still
    // running.
    menu.itemCallbacks[1] = [index] {
        PlaceCardOnDesktop(index);
        return 0;
    };
    menu.itemTexts[2] = L"删除卡片";
    menu.itemCallbacks[2] = [window, index] {
        DeleteCard(window, index);
        return 0;
    };
    ShowPopupMenu(window, menu);
}

bool PopupMenuShown() {
    return (gPopupMenuWindow && IsWindow(gPopupMenuWindow)) ||
           FindWindowW(L"Pavolet.iContainerctl", L"Pavolet_hiContainer_legacy") != nullptr;
}

// A copy of the card's rectangle for the hover thread, which therefore does not read gCards while
// the UI thread may be reloading it.
struct CardHoverJob {
    HWND window;
    int x, y, cx, cy;
};

DWORD WINAPI CardHoverThread(LPVOID parameter) {
    const std::unique_ptr<CardHoverJob> job(static_cast<CardHoverJob*>(parameter));
    const int x = job->x, cx = job->cx, cy = job->cy;
    // Worked out once, at the start. Scrolling sets gPageDirty to 1, which ends the loop below
    // before it goes on drawing at the old place.
    const int top = job->y - gCardScrollPos;
    // A card that begins too far up gets no hover picture, since the thread would draw it over the
    // header.
    if (top < gTitleOffset + 40 || cx <= 0 || cy <= 0) return 0;
    pv::WindowDc dc(job->window);
    if (!dc.Get()) return 0;
    // Its own blurred copy: the blur's kept results belong to the UI thread.
    pv::GdiBitmap blurred;
    {
        pv::MemoryCanvas card(dc.Get(), cx, cy);
        if (!card.Ok()) return 0;
        BitBlt(card.Dc(), 0, 0, cx, cy, dc.Get(), x, top, SRCCOPY);
        blurred = pv::GdiBitmap(BlurHalfSizeSnapshot(card.Dc(), cx, cy));
    }
    if (!blurred) return 0;
    StretchBack(dc.Get(), blurred.Get(), cx / 2, cy / 2, x, top, cx, cy);
    pv::MemoryCanvas frame(dc.Get(), cx, cy);
    if (!frame.Ok()) return 0;
    for (int i = 0; i <= 20 && gPageDirty != 1; ++i) {
        if (!IsCursorOver(job->window, x, top, cx, cy)) {
            // The repaint puts the plain card back once the cursor has left it.
            InvalidateRect(job->window, nullptr, FALSE);
            return 0;
        }
        const double t = i / 20.0 - 1;
        // A cubic ease-out from 0 to 10: step 0 gives 0, step 10 gives 8.75 and step 20 gives 10.
        // The tint's alpha thus goes 0, 105, 120, while the label rises from 40 through 5 to 0.
        const double e = 10 * (t * t * t + 1);
        StretchBack(frame.Dc(), blurred.Get(), cx / 2, cy / 2, 0, 0, cx, cy);
        FillRectAlpha(frame.Dc(), 0, 0, cx, cy, static_cast<int>(12 * e), kNoticeColour);
        DrawTextAligned(frame.Dc(), 0, static_cast<int>(40 - 4 * e), cx, cy, L"+ 预览卡片", 24, 1, 0xF4F4F4);
        BitBlt(dc.Get(), x, top, cx, cy, frame.Dc(), 0, 0, SRCCOPY);
        Sleep(10);
    }
    return 0;
}

void StartCardHover(const CardRecord& card, HWND window) {
    // On the heap because this function returns while the thread still runs. The thread frees the
    // job; if it could not be started, that falls to the branch below.
    auto* job = new CardHoverJob{window, card.x, card.y, card.cx, card.cy};
    HANDLE thread = CreateThread(nullptr, 0, CardHoverThread, job, 0, nullptr);
    if (!thread) {
        delete job;
        return;
    }
    CloseHandle(thread);
}

// The new content of the tab comes in over the old.
void RevealTab(HWND window, bool down) {
    const SIZE size = ClientSize(window);
    gStopAnimations = 1;
    gPageDirty = 2;
    InvalidateRect(window, nullptr, FALSE);
    if (down)
        RevealDown(window, 0, 0, size.cx, size.cy);
    else
        RevealUp(window, 0, size.cx, size.cy);
    gPageDirty = 1;
    InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

std::wstring CardsFilePath() { return std::wstring(gDataPaths.cardsDir) + kCardsFileName; }

// An uncached paint takes the cards from the file again, so a change to gCards lasts only if it is
// saved here.
bool SaveCards() {
    std::vector<std::wstring> paths;
    for (int n = 1; n <= gCardCount && n <= kMaxCards; ++n) paths.push_back(gCards[n].path);
    if (pv::WriteFileReplacing(CardsFilePath(), pv::EncodeCp936Crlf(FormatCardsText(paths)))) return true;
    ShowMessagePopup(nullptr, 200, 200, kCardsSaveFailedText);
    return false;
}

int LoadCards() {
    const std::wstring path = CardsFilePath();
    // Without a file the records and gCardCount stay as they were; HandleCardsMouse checks
    // gCardsFileExists so that such leftovers do not react.
    if (_waccess(path.c_str(), 0) != 0) {
        gCardsFileExists = 0;
        return -1;
    }
    gCardsFileExists = 1;
    gCardCount = 0;
    std::string bytes;
    const bool read = pv::ReadFileBytes(path, bytes);
    bool damaged = false;
    const std::vector<std::wstring> paths = ParseCardsText(pv::Cp936ToWide(bytes), &damaged);
    // The next save would write over what could not be read: it is kept first.
    if (!read || damaged)
        if (auto notice = pv::KeepUnreadableFileAside(path)) ShowMessagePopup(nullptr, 200, 200, notice->c_str());
    const int width = gMainWindow ? ClientSize(gMainWindow).cx : 0;
    for (int n = 1; n <= kMaxCards; ++n) {
        CardRecord& c = gCards[n];
        if (n > static_cast<int>(paths.size())) {
            c.path = kCardUnused;
            continue;
        }
        gCardCount = n;
        c.index = n;
        c.path = paths[n - 1];
        c.x = width / 2 - c.cx / 2;
        // Each slot lies one card height plus 30 below the last: for cards 200 high the tops are
        // 90, 320 and 550 below the title offset. A card's size is read from its record and not
        // changed here.
        c.y = gTitleOffset + (n - 1) * (c.cy + 30) + 90;
    }
    return 0;
}

std::wstring CardDocumentPath(int index) {
    if (index < 1 || index > gCardCount) return {};
    return gCards[index].path;
}

// The painter handed to PaintRegionBuffered; it loads the file itself, so it does not rely on an
// earlier layout.
void PaintCardsPage(HWND window, HDC dc) { DrawCardsPage(window, dc, LoadCards()); }

void PaintCardsTab(HWND window, HDC dc) {
    Sleep(1);
    // Names the page and tab that ScrollCardList compares with the current ones before it accepts
    // the wheel.
    gScrollPageName = pv::kPageInit;
    gScrollTab = 4;
    gStopAnimations = 0;
    const SIZE size = ClientSize(window);
    const int w = size.cx, h = size.cy;
    if (gCardsTabMode == 1) {
        PaintAddCardPane(window, dc, w, h);
        return;
    }
    // The shadow is drawn into the canvas, so clearing its flag has to force a new canvas as well.
    const bool cached = gCardListCacheValid && gCardsRelayout != 1 && gCardShadowValid && gCardListDc;
    if (!cached) {
        // Read first: the canvas is as high as the cards the file holds now.
        const int loaded = LoadCards();
        gCardListHeight = h + (gCardCount > 0 ? (gCardCount + 1) * (gCards[1].cy + 30) : 0);
        gCardScrollSlack = 100 * gCardCount;
        if (MakeCardListCache(dc, w, gCardListHeight)) {
            DrawCardsPage(window, gCardListDc, loaded);
            gCardListCacheValid = 1;
        }
        gCardsRelayout = 0;
    }
    if (gCardListDc) PaintRegionBuffered(window, dc, PaintCardsPage, 0, 0, w, h, gCardScrollPos, gCardListDc);
    PaintScrollThumb(dc, w, h);
    // The band comes after the list, which scrolls beneath it, and before the button, which stands
    // on it.
    PaintHeaderBand(dc, w);
    gAddCardButton.DefineAndDraw(L"Button2", window, dc, w - 180, 55, 140, 36, [window] { EnterAddCardMode(window); },
                                 L"+ 添加卡片", KestrixControlStyle(0xC85C6C, 0xF4F4F4, 0xFA8E9E, 0, 0, 0, 0, 18, 8));
}

void PaintCard(HWND window, HDC dc, int x, int y, int cx, int cy, const std::wstring& path) {
    // One shadow serves all cards and is stretched to each one's size.
    if (!gCardShadowValid || !gCardShadowBitmap) {
        if (gCardShadowBitmap) DeleteObject(gCardShadowBitmap);
        gCardShadowBitmap = nullptr;
        pv::MemoryCanvas shadow(dc, cx + 20, cy + 20);
        if (shadow.Ok()) {
            FillSolid(shadow.Dc(), 0, 0, cx + 20, cy + 20, pv::PaletteColor());
            // For a card 200 wide the canvas is 220 and the dark part runs from 12 to 208. Drawn
            // at x - 10, that is x + 2 to x + 198, so just the blurred edge shows around the card.
            FillSolid(shadow.Dc(), 12, 12, cx + 8, cy + 8, gThemePalette.colorR <= 128 ? 0x0F0F0F : 0x808080);
            gCardShadowBitmap = BlurHalfSizeSnapshot(shadow.Dc(), cx + 20, cy + 20);
            gCardShadowSize = {(cx + 20) / 2, (cy + 20) / 2};
        }
        gCardShadowValid = 1;
    }
    StretchBack(dc, gCardShadowBitmap, gCardShadowSize.cx, gCardShadowSize.cy, x - 10, y - 10, cx + 20, cy + 20);

    // The document is drawn on a canvas of the card's size, which cuts off whatever would reach
    // beyond the card.
    pv::MemoryCanvas body(dc, cx, cy);
    if (!body.Ok()) return;
    FillSolid(body.Dc(), 0, 0, cx, cy, 0xF4F4F4);
    // Only a component document is drawn; a program's card stays plain.
    if (IsKxsDocument(path)) DrawKxsFile(window, body.Dc(), path.c_str(), pv::kKxsAreaGiven, cx, cy);
    BitBlt(dc, x, y, cx, cy, body.Dc(), 0, 0, SRCCOPY);
}

int HandleCardsMouse(CardRecord& card, HWND window) {
    if (!gCardsFileExists) return -1;
    if (!IsCursorOver(window, card.x, card.y - gCardScrollPos, card.cx, card.cy)) return -1;
    if (gMouseClicked == 1) {
        gMouseClicked = 0;
        OpenCard(card, window);
    }
    if (gMouseRightClicked == 1) {
        gMouseRightClicked = 0;
        gCardListCacheValid = 0;
        ShowCardMenu(window, card.index);
    }
    // The flag keeps further mouse moves from starting another thread for the same hover. It is
    // set even when an open menu suppresses the animation.
    if (!gMouseHovered) {
        if (!PopupMenuShown()) StartCardHover(card, window);
        gMouseHovered = 1;
    }
    return 0;
}

int HandleCardsTabMouse(HWND window, LPARAM point) {
    if (gCardsTabMode == 1) return Takes(gCardsPaneCloseButton) || Takes(gLoadCardFileButton) ? 0 : -1;
    // Asked before the header strip is excluded, because the button lies partly or wholly in that
    // area for small title offsets.
    if (Takes(gAddCardButton)) return 0;
    const SIZE size = ClientSize(window);
    // The header strip belongs to the title strip's dispatch.
    if (IsMessagePointInRect(window, gNavBar.width, gTitleOffset, size.cx - 200, 50, nullptr, point)) return -1;
    for (int n = 1; n <= gCardCount; ++n)
        if (HandleCardsMouse(gCards[n], window) == 0) return 0;
    return -1;
}

bool ScrollCardList(HWND window, WPARAM wParam) {
    const bool applies = (pv::IsCurrentPage(gScrollPageName) && gSelectedTab == gScrollTab) || gScrollTab == -1;
    if (!applies) return false;
    // Half the wheel delta: a notch of 120 moves the list by 60, and a negative d scrolls down.
    const short d = static_cast<short>(static_cast<short>(HIWORD(wParam)) * 0.5);
    // Stops scrolling down about halfway through the canvas. With three cards 200 high and h =
    // 600, the height is 1520 and the slack 300, so the limit is (1520 + 300) / 2 = 910.
    if (2 * gCardScrollPos > gCardListHeight + gCardScrollSlack && d < 0) return false;
    if (d > 0) {
        if (gCardScrollPos < 10) return false;
    } else if (gCardScrollPos > gCardListHeight) {
        return false;
    }
    // A small notch near the top stops at the top rather than above the list.
    gCardScrollPos = std::max(gCardScrollPos - d, 0);
    gPageDirty = 1;
    InvalidateRect(window, nullptr, FALSE);
    return true;
}

void EnterAddCardMode(HWND window) {
    // With the last slot taken there is no room for another card, so the pane does not open.
    if (gCardCount > kMaxCards - 1) return;
    gCardListCacheValid = 0;
    gCardsTabMode = 1;
    gCardsPaneBlurValid = 0;
    RevealTab(window, true);
}

void LeaveAddCardMode(HWND window) {
    gCardsTabMode = 0;
    RevealTab(window, false);
}

void AddCardFromFile(HWND window) {
    wchar_t* chosen = nullptr;
    if (ShowOpenFileDialog(&chosen, window, kLaunchTargetFilter) == 0) return;
    // The dialog hands over an array that the caller must free, so it is owned before the checks
    // below can return.
    const std::unique_ptr<wchar_t[]> owned(chosen);
    const std::wstring path = chosen;
    // Accepts paths with a drive letter; a network path such as "\\host\share" is ignored.
    if (path.find(L":\\") == std::wstring::npos) return;
    if (gCardCount >= kMaxCards) return;
    gCardCount += 1;
    // Path and index are enough here: the position is set by LoadCards at the next uncached paint,
    // which clearing the cache flag brings about.
    gCards[gCardCount].path = path;
    gCards[gCardCount].index = gCardCount;
    SaveCards();
    gCardListCacheValid = 0;
    LeaveAddCardMode(window);
}

void PlaceCardOnDesktop(int index) {
    if (index < 1 || index > gCardCount) return;
    WindowDescriptor fresh;
    OpenPlacementOverlay(fresh, nullptr, L"innerCards", gCards[index].path.c_str());
}

void DeleteCard(HWND window, int index) {
    if (index < 1 || index > gCardCount) return;
    // Closes the gap, because ParseCardsText stops at the first unused slot and would lose the
    // cards after it. Deleting slot 2 of 4 moves 3 to 2 and 4 to 3 and frees slot 4. Positions
    // belong to slots, so just the paths move.
    for (int k = index; k < gCardCount; ++k) gCards[k].path = gCards[k + 1].path;
    gCards[gCardCount].path = kCardUnused;
    gCardCount -= 1;
    SaveCards();
    // The cached list would still show the card.
    gCardListCacheValid = 0;
    RevealTab(window, false);
}

// The number must match the one PaintCardsTab stores in gScrollTab, or the wheel would not reach
// the list.
void RegisterCardsTab() { RegisterTab(4, PaintCardsTab, HandleCardsTabMouse); }
