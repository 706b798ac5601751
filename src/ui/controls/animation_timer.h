#pragma once

#include <windows.h>

// A window that repaints on its timer 11 while controls animate keeps that timer only
// while gAnimationCount is above 0 and the window can be seen (shown, not minimised).
// Controls change the count during a paint, so the host calls this after each paint,
// at each tick of the timer and when it is shown, hidden, minimised or restored.
namespace pv {
void SyncAnimationTimer(HWND host, UINT periodMs = 10);
// Stops the timer for good (the host is going away).
void StopAnimationTimer(HWND host);
// True while the host's timer 11 runs.
bool AnimationTimerRunning(HWND host);
// True while the window is shown, not minimised: what a timer of it may repaint is seen.
bool IsWindowSeen(HWND window);
}  // namespace pv
