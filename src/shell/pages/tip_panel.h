#pragma once

#include <windows.h>

#include "ui/controls/kestrix_control.h"

// "TipPanel", the program's notice inside the main window: a title and a text in a light
// box over the blurred, darkened page that was shown before, and "关闭", which goes back
// to that page. Laid out in client pixels, not scaled.

extern const wchar_t* gTipTitle;       // null for none; the caller keeps the text alive
extern const wchar_t* gTipText;        // null for none
extern const wchar_t* gTipReturnPage;  // the page "关闭" goes back to
extern BYTE gTipSnapshotTaken;         // 0 until the first paint of this tip started its animation
extern BYTE gTipBackdropBlurred;       // 0 until the first paint of this tip blurred the page behind it
extern int gTipBackdropWidth;          // client size at the first paint: the blurred area
extern int gTipBackdropHeight;
extern int gTipAnimCounter;            // 100 down to 0 in steps of 5, one step a paint
extern double gTipAnimOffset;          // eased offset of the current frame, 100.05 down to 0.4
extern Kestrix::KestrixControl gTipCloseButton;

// Shows the tip and gives `focus` the keyboard focus. The texts are kept by pointer, so
// they must live for the rest of the run. A tip shown over a tip replaces the texts and
// keeps the page to go back to. From a thread other than the main window's the request
// is posted to the main window (kMsgShowTipPanel) and the focus goes to the main window.
int ShowTipPanel(HWND focus, const wchar_t* title, const wchar_t* text);
// kMsgShowTipPanel of the main window: wParam the title, lParam the text.
LRESULT ShowPostedTipPanel(WPARAM title, LPARAM text);
// "关闭": back to the page shown when the tip opened.
void CloseTipPanel();
// Painter of "TipPanel" (through PaintPageWithTransition, type 104, cache mode 2).
void PaintTipPanel(HWND window, HDC dc);
// The close button's mouse handling: 0 when the cursor is on it, -1 otherwise.
int HandleTipPanelMouse(HWND window);
// Adds the page and its mouse handling to the main window; called once at start-up.
void RegisterTipPanel();
