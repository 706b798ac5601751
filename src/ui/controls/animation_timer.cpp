/*
 * Starts or stops a host's repaint timer to match whether there is something visible to animate.
 * The list of running hosts is the record that each sync compares with the wanted state, so it
 * must change together with SetTimer and KillTimer.
 */
#include "ui/controls/animation_timer.h"

#include <algorithm>
#include <vector>

#include "ui/controls/click_model.h"
#include "ui/messages.h"

namespace {

std::vector<HWND> gRunning;  // hosts whose timer 11 runs; UI thread only

}  // namespace

namespace pv {

bool IsWindowSeen(HWND window) { return IsWindowVisible(window) && !IsIconic(window); }

bool AnimationTimerRunning(HWND host) { return std::find(gRunning.begin(), gRunning.end(), host) != gRunning.end(); }

void SyncAnimationTimer(HWND host, UINT periodMs) {
    const bool wanted = gAnimationCount > 0 && IsWindowSeen(host);
    // Setting a timer that already runs restarts its period, so frequent syncs without this return
    // could keep it from firing.
    if (wanted == AnimationTimerRunning(host)) return;
    if (wanted) {
        SetTimer(host, kTimerAnimate, periodMs, nullptr);
        gRunning.push_back(host);
    } else {
        StopAnimationTimer(host);
    }
}

void StopAnimationTimer(HWND host) {
    KillTimer(host, kTimerAnimate);
    gRunning.erase(std::remove(gRunning.begin(), gRunning.end(), host), gRunning.end());
}

}  // namespace pv
