#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/controls/kestrix_control.h"

// Tab 4 ("卡片") of the home page: the user's cards, each a shortcut to a component
// document or a program, kept in "Cards.kxs" in the cards folder. Mode 0 lists them,
// mode 1 shows the pane for adding a card.

struct CardRecord {
    int x = 100;   // laid out by LoadCards
    int y = 100;   // in the list, before scrolling
    int cx = 400;
    int cy = 130;
    std::wstring path = L"zny!CEYO";  // "zny!CEYO": an unused slot
    int index = 0;                     // 1 to 31
    HWND window = nullptr;             // of the last paint
    HDC dc = nullptr;
};

extern std::vector<CardRecord> gCards;  // 32; entries 1 to gCardCount are the cards in order
extern int gCardCount;
extern BYTE gCardsFileExists;  // the cards ignore the mouse while it is 0
extern int gCardsTabMode;      // 0 the list, 1 the pane for adding a card

// Wheel scrolling of the list.
extern int gCardScrollPos;
extern int gCardListHeight;
extern int gCardScrollSlack;
extern const wchar_t* gScrollPageName;  // the page and tab the wheel scrolls for
extern int gScrollTab;                  // -1: any

// Caches: the whole list, the shared card shadow, the pane's blurred background.
extern HDC gCardListDc;
extern BYTE gCardListCacheValid;
extern HBITMAP gCardShadowBitmap;
extern BYTE gCardShadowValid;  // cleared by the theme presets: the list is rendered anew too
extern HBITMAP gCardsPaneBlurBitmap;
extern BYTE gCardsPaneBlurValid;

extern Kestrix::KestrixControl gAddCardButton;
extern Kestrix::KestrixControl gCardsPaneCloseButton;
extern Kestrix::KestrixControl gLoadCardFileButton;

inline constexpr int kMaxCards = 31;
inline constexpr wchar_t kCardsSaveFailedText[] = L"缓存失败啦,检查权限和空间是否足够哦qwq";

std::wstring CardsFilePath();
// Rewrites "Cards.kxs" from gCards; false (the user told) when it could not be written.
bool SaveCards();
// Reads the file into gCards and lays the cards out; -1 when there is no file, else 0.
int LoadCards();
// The document path of card `index` (1 to gCardCount); empty for none.
std::wstring CardDocumentPath(int index);

void PaintCardsTab(HWND window, HDC dc);
void PaintCardsPage(HWND window, HDC dc);
void PaintCard(HWND window, HDC dc, int x, int y, int cx, int cy, const std::wstring& path);
// 0 when the cursor is on the card (a pending click or right click is taken), else -1.
int HandleCardsMouse(CardRecord& card, HWND window);
// The tab's part of the main window's mouse dispatch.
int HandleCardsTabMouse(HWND window, LPARAM point);
// WM_MOUSEWHEEL of the main window; true when the list scrolled.
bool ScrollCardList(HWND window, WPARAM wParam);

void EnterAddCardMode(HWND window);
void LeaveAddCardMode(HWND window);
void AddCardFromFile(HWND window);
void PlaceCardOnDesktop(int index);
void DeleteCard(HWND window, int index);

// Tab 4's painter and mouse handler; called once at start-up.
void RegisterCardsTab();
