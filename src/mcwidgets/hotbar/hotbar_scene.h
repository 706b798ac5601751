#pragma once

// The scene above the desktop hotbar: heart and hunger rows and the experience bar,
// their timers on the hotbar window, their two menus and the effects and notices at the
// end of a reminder.

#include <windows.h>
#include <d2d1.h>

#include <functional>

#include "mcwidgets/hotbar/hotbar_scene_state.h"

inline constexpr UINT_PTR kSceneHeartTimer = 12;
inline constexpr UINT_PTR kSceneHungerTimer = 74;
inline constexpr UINT_PTR kSceneRepaintTimer = 14;
inline constexpr UINT_PTR kSceneClockTimer = 15;
inline constexpr UINT_PTR kSceneCpuTimer = 18;

// Where the scene reads the time, the battery, memory and processor load, and how it beeps.
struct HotbarSceneSources {
    std::function<ULONGLONG()> now;     // milliseconds, never going back
    std::function<int()> battery;       // percent; 255 unknown
    std::function<int()> memoryLoad;    // percent
    std::function<int()> cpu;           // percent
    std::function<void()> beep;
};
extern HotbarSceneSources gHotbarSceneSources;

// Fills the hotbar's scene hooks.
void ConnectHotbarScene();

// Starts and stops the scene's timers for its modes: reminders, the pomodoro and the hunger
// loop run while they count; the battery rows, the experience bar's repaints, the usage
// clock's repaint and the processor sample run only while the scene is on screen. A window
// the scene has not seen before is a new hotbar: a running reminder or pomodoro ends there.
void StartHotbarScene(HWND hotbar);
// The period of one of the scene's timers on the hotbar, 0 while it is stopped.
UINT HotbarSceneTimerPeriod(UINT_PTR id);
// Handles one of the scene's timers; false for any other id.
bool OnHotbarSceneTimer(HWND hotbar, UINT_PTR id);

// The experience bar, then the heart and hunger rows.
void PaintHotbarScene(HWND hotbar, ID2D1RenderTarget* target);
void PaintHotbarStatusBars(ID2D1RenderTarget* target);
void DrawHealthIconFrame(ID2D1RenderTarget* target, float x, float y, float unit);
void DrawHealthIcon(ID2D1RenderTarget* target, float x, float y, float unit, bool half);
void DrawHungerIconFrame(ID2D1RenderTarget* target, float x, float y, float unit);
void DrawHungerIcon(ID2D1RenderTarget* target, float x, float y, float unit);

// "-场景设置-" and "经验条设置" at the cursor.
void ShowHotbarSceneMenu(HWND hotbar);
void ShowHotbarExperienceMenu(HWND hotbar);
