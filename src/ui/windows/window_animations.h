#pragma once

#include <windows.h>

// Short fixed fades and moves of top-level windows, played on the UI thread.
extern BYTE gLayeredAlpha;  // the alpha most recently given by these animations
extern int gRollUpDone;     // 0 while the main window rolls up, 1 when done

// Makes the window layered and gives it `alpha`, storing it in gLayeredAlpha first.
void SetWindowAlphaStep(HWND hwnd, BYTE alpha);
void FadeInWindow(HWND hwnd);
int FadeOutWindow(HWND hwnd);
void SinkAndFadeOutWindow(HWND hwnd);
void RollUpMainWindow();
void AnimateUnderline(HDC hdc, int left, int right, int bottom);
void CenterWindowOnScreen(HWND hwnd);
