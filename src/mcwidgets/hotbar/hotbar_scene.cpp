/*
 * Drives and paints the strip above the hotbar, two rows of icons and a segmented bar, from the
 * modes kept in gHotbarScene and gHotbarSettings. Menu actions that change a mode then call
 * SyncTimers, which works out from the modes and the bar's visibility which window timers should
 * run. A tick enters through OnHotbarSceneTimer, the state's tick functions advance the rows, and
 * Apply turns their SceneTick into beeps, effects, notices and repaints. Painting reads the same
 * state without advancing it. A window's timers count only once StartHotbarScene has adopted it,
 * which OnHotbarSceneTimer does itself for an unfamiliar window.
 */
#include "mcwidgets/hotbar/hotbar_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mcwidgets/hotbar/hotbar_files.h"
#include "mcwidgets/hotbar/hotbar_window.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_text.h"
#include "ui/util/cpu_usage.h"
#include "ui/windows/input_box.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/slider_popup.h"
#include "ui/windows/time_selector.h"
#include "widgets/emitters/emitter_window.h"

namespace {

// A failed call reports an unknown charge, like the 255 Windows itself gives when it cannot tell.
int SystemBattery() {
    SYSTEM_POWER_STATUS status{};
    if (!GetSystemPowerStatus(&status)) return kBatteryUnknown;
    return status.BatteryLifePercent;
}

int SystemMemoryLoad() {
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    return static_cast<int>(status.dwMemoryLoad);
}

}  // namespace

// Filled by position, so the order must stay that of the struct: time, battery, memory, processor,
// beep.
HotbarSceneSources gHotbarSceneSources{
    [] { return GetTickCount64(); }, SystemBattery, SystemMemoryLoad, GetCpuUsagePercent, [] { MessageBeep(0); },
};

namespace {

// The position here is also the index into gTimerPeriods. A new timer needs a longer gTimerPeriods
// and a higher limit in TimerSlot as well.
constexpr UINT_PTR kSceneTimers[] = {kSceneHeartTimer, kSceneHungerTimer, kSceneRepaintTimer, kSceneClockTimer,
                                     kSceneCpuTimer};
constexpr UINT kSecond = 1000;
// SyncTimers also uses this value to recognise a battery row, so it must stay different from
// kSecond.
constexpr UINT kBatteryPeriod = 5000;
constexpr UINT kRepaintPeriod = 5000;
constexpr UINT kCpuPeriod = 2000;

constexpr wchar_t kSceneProp[] = L"Pavolet.HotbarScene";  // set on a bar the scene has started on
HWND gSceneWindow = nullptr;     // the hotbar the timers below belong to
UINT gTimerPeriods[5] = {};      // by the order of kSceneTimers
// Kept apart from healthMode because mode 0 stands both for a running reminder and for an idle or
// finished one.
bool gHealthCounting = false;    // a reminder or pomodoro is running
bool gClockCounting = false;     // the usage clock counts (minutes or hours mode)
ULONGLONG gClockCountedTo = 0;   // the time up to which it has counted

double HS() { return gHotbarScale; }

// Gives -1 for a foreign id. SetSceneTimer indexes with the result unchecked, so it may only be
// given ids from the table.
int TimerSlot(UINT_PTR id) {
    for (int i = 0; i < 5; ++i)
        if (kSceneTimers[i] == id) return i;
    return -1;
}

// Starts, changes or stops one timer and records its period, 0 meaning stopped. An unchanged
// period must return early: SetTimer on a running id restarts its wait, and as SyncTimers runs
// after each handled tick, a one-second timer would keep a five-second one from ever firing. To
// restart a period on purpose, set 0 first.
void SetSceneTimer(HWND hwnd, UINT_PTR id, UINT period) {
    UINT& current = gTimerPeriods[TimerSlot(id)];
    if (current == period) return;
    if (period == 0) {
        KillTimer(hwnd, id);
    } else {
        SetTimer(hwnd, id, period, nullptr);
    }
    current = period;
}

// Resets the sampler only while its first-use flag is set, so returning to processor mode later
// keeps the sampler's state.
void ProcessorFirstUse() {
    if (!gCpuSamplerFirstUse) return;
    gCpuSamplerFirstUse = 0;
    ResetCpuSampler();
}

bool IsClockType(int xpType) { return xpType == kExperienceMinutes || xpType == kExperienceHours; }

// Brings the usage clock up to now; true when the bar should be repainted.
bool CatchUpClock() {
    if (!gClockCounting) return false;
    const ULONGLONG now = gHotbarSceneSources.now();
    // The times are unsigned, so a difference below zero would wrap to a huge number of seconds.
    if (now <= gClockCountedTo) return false;
    // Only whole seconds are taken and the rest waits for the next call: 3700 ms gives 3 seconds
    // and leaves 700 ms uncounted. Late ticks, or a spell with the timer stopped, therefore lose
    // no time.
    const ULONGLONG whole = (now - gClockCountedTo) / kSecond;
    gClockCountedTo += whole * kSecond;
    return AdvanceUsageClock(gHotbarScene, static_cast<unsigned>(whole), gHotbarSettings.xpType);
}

// The clock counts while the experience bar is in minutes or hours mode.
void FollowClockType() {
    const bool counting = IsClockType(gHotbarSettings.xpType);
    // Counting begins at the present moment, so time spent in other modes is not added. Going from
    // minutes to hours stays within the clock modes and does not restart it.
    if (counting && !gClockCounting) gClockCountedTo = gHotbarSceneSources.now();
    // Must come before the flag is cleared, because CatchUpClock does nothing once gClockCounting
    // is false.
    if (!counting && gClockCounting) CatchUpClock();
    gClockCounting = counting;
}

bool SceneOnScreen(HWND hwnd) { return gHotbarSceneShown && !gHotbarHidden && IsWindowVisible(hwnd); }

// Works out the wanted period of each timer afresh and hands it to SetSceneTimer, so it can be
// called after any change and as often as needed. Set modes, durations and gHealthCounting first,
// since they are its only guide besides visibility.
void SyncTimers(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd)) return;
    const HotbarScene& s = gHotbarScene;
    const bool shown = SceneOnScreen(hwnd);
    const int xp = gHotbarSettings.xpType;
    UINT heart = 0, hunger = 0;
    // Reminder, pomodoro and hunger loop ignore visibility and go on counting behind a hidden bar;
    // the battery modes depend on it.
    if ((s.healthMode == 0 || s.healthMode == 1) && gHealthCounting) heart = kSecond;
    if (s.healthMode == 2 && shown) heart = kBatteryPeriod;
    if (s.hungerMode == 1 && s.hungerDuration > 0) hunger = kSecond;
    if (s.hungerMode == 2 && shown) hunger = kBatteryPeriod;
    // Has to be worked out before the SetSceneTimer calls below overwrite the old periods;
    // afterwards a timer that was stopped could not be told from one already running.
    const bool batteryRowsAgain = (heart == kBatteryPeriod && gTimerPeriods[TimerSlot(kSceneHeartTimer)] == 0) ||
                                  (hunger == kBatteryPeriod && gTimerPeriods[TimerSlot(kSceneHungerTimer)] == 0);
    SetSceneTimer(hwnd, kSceneHeartTimer, heart);
    SetSceneTimer(hwnd, kSceneHungerTimer, hunger);
    SetSceneTimer(hwnd, kSceneRepaintTimer,
                  shown && (xp == kExperienceMemory || xp == kExperienceBattery) ? kRepaintPeriod : 0);
    SetSceneTimer(hwnd, kSceneClockTimer, shown && IsClockType(xp) ? kSecond : 0);
    SetSceneTimer(hwnd, kSceneCpuTimer, shown && xp == kExperienceProcessor ? kCpuPeriod : 0);
    // Rows that waited while the scene was away show the charge of now.
    if (batteryRowsAgain) {
        const int battery = gHotbarSceneSources.battery();
        if (s.healthMode == 2) gHotbarScene.healthLevel = BatteryLevel(battery);
        if (s.hungerMode == 2) gHotbarScene.hungerLevel = BatteryLevel(battery);
    }
}

void OpenEffect(int x, int y, const wchar_t* kind) {
    const int size = static_cast<int>(200 * HS());
    OpenEmitterWindow(x, y, size, size, kind);
}

// "Love" rises from the bar's left end.
void OpenLove(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    OpenEffect(r.left + static_cast<int>(40 * HS()), r.top - static_cast<int>(50 * HS()), L"Love");
}

// Centres the effect on the cursor by an offset taken from the bar's height: a window 140 pixels
// high gives (140 + 60) / 2 = 100, half of the 200 pixel effect at scale 1.
void OpenEffectAtCursor(HWND hwnd, const wchar_t* kind) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    POINT cursor{};
    GetCursorPos(&cursor);
    const int half = (r.bottom - r.top + 60) / 2;
    OpenEffect(cursor.x - half, cursor.y - half, kind);
}

// Carries out what a tick function asked for. In this program's tick functions only TickHealth
// sets stopTimer, which is why the health flag is the one cleared.
void Apply(HWND hwnd, const SceneTick& tick, UINT_PTR id) {
    if (tick.stopTimer) {
        // Without this the SyncTimers call at the end of OnHotbarSceneTimer would start the heart
        // timer again.
        gHealthCounting = false;
        SetSceneTimer(hwnd, id, 0);
    }
    if (tick.beep) gHotbarSceneSources.beep();
    if (tick.effect) OpenEffectAtCursor(hwnd, tick.effect);
    if (tick.notice) ShowTopNotice(nullptr, tick.notice);
    if (tick.changed) RedrawHotbar(hwnd);
}

// Asks for a duration; 0 seconds (or the selector closed) leaves everything as it was.
bool AskSeconds(HWND hwnd, unsigned& answer) {
    int seconds = 0;
    ShowTimeSelector(&seconds, hwnd);
    if (seconds <= 0) return false;
    answer = static_cast<unsigned>(seconds);
    return true;
}

// Leaves healthMode and gHealthCounting to the caller. It clears the duration too, so a new one
// must be stored after this call.
void ResetHealth() {
    gHotbarScene.healthElapsed = gHotbarScene.healthDuration = 0;
    gHotbarScene.healthLevel = kSceneFullLevel;
    gHotbarScene.resting = 0;
}

// Does not touch the level or the mode; both callers set them.
void ResetHunger() {
    gHotbarScene.hungerElapsed = gHotbarScene.hungerDuration = 0;
    gHotbarScene.refilling = 0;
}

// Expects the durations to be in place already. The flag is set before SyncTimers, which would
// otherwise leave the timer stopped.
void StartHealth(HWND hwnd, int mode) {
    gHotbarScene.healthMode = mode;
    gHealthCounting = mode != 2;
    SetSceneTimer(hwnd, kSceneHeartTimer, 0);  // a new phase starts its second afresh
    SyncTimers(hwnd);
    RedrawHotbar(hwnd);
}

void Reminder(HWND hwnd) {
    unsigned duration = 0;
    // The bar may have been closed while the selector was open, so the window is checked again.
    // Until this line passes nothing is changed, and a cancelled question leaves a running
    // reminder alone.
    if (!AskSeconds(hwnd, duration) || !IsWindow(hwnd)) return;
    ResetHealth();
    gHotbarScene.healthDuration = duration;
    OpenLove(hwnd);
    StartHealth(hwnd, 0);
}

void Pomodoro(HWND hwnd) {
    ShowTopNotice(nullptr, kScenePomodoroNotice);
    unsigned work = 0, rest = 0;
    // Work is asked first, then rest. Cancelling either one keeps the old state, as both answers
    // are held in locals until here.
    if (!AskSeconds(hwnd, work) || !AskSeconds(hwnd, rest) || !IsWindow(hwnd)) return;
    ResetHealth();
    gHotbarScene.healthDuration = work;
    gHotbarScene.restDuration = rest;
    OpenLove(hwnd);
    StartHealth(hwnd, 1);
}

void BatteryHearts(HWND hwnd) {
    ResetHealth();
    gHealthCounting = false;
    gHotbarScene.healthMode = 2;
    // Stopping the timer first makes SyncTimers see a battery row starting from 0, so with the
    // scene on screen it reads the charge at once instead of after five seconds.
    SetSceneTimer(hwnd, kSceneHeartTimer, 0);
    SyncTimers(hwnd);
    RedrawHotbar(hwnd);
}

// A new hunger mode and its stored "custom" value, saved at once; the hunger timer starts
// its period afresh.
void StartHunger(HWND hwnd, int mode, int custom, int level, unsigned duration) {
    gHotbarScene.healthElapsed = 0;
    // Clears the duration as well, so it has to run before the new one is stored below.
    ResetHunger();
    gHotbarScene.hungerMode = mode;
    gHotbarScene.hungerLevel = level;
    gHotbarScene.hungerDuration = duration;
    // This is how the hunger row survives a restart: a loop stores its seconds, 1800 for half an
    // hour, and battery mode stores -1. StartHotbarScene reads it back.
    gHotbarSettings.custom = custom;
    SaveHotbarSettings();
    SetSceneTimer(hwnd, kSceneHungerTimer, 0);
    SyncTimers(hwnd);
    RedrawHotbar(hwnd);
}

void HungerLoop(HWND hwnd) {
    unsigned duration = 0;
    if (!AskSeconds(hwnd, duration) || !IsWindow(hwnd)) return;
    StartHunger(hwnd, 1, static_cast<int>(duration), kSceneFullLevel, duration);
}

void BatteryHunger(HWND hwnd) { StartHunger(hwnd, 2, -1, BatteryLevel(gHotbarSceneSources.battery()), 0); }

// The rows only: the experience bar keeps its mode.
void ResetScene(HWND hwnd) {
    gHotbarSettings.custom = 0;
    ResetHunger();
    gHotbarScene.hungerLevel = kSceneFullLevel;
    // Loop mode with the duration of 0 left by ResetHunger keeps the hunger timer stopped, so the
    // row stays full and still.
    gHotbarScene.hungerMode = 1;
    ResetHealth();
    gHotbarScene.healthMode = 0;
    gHealthCounting = false;
    SaveHotbarSettings();
    SyncTimers(hwnd);
    RedrawHotbar(hwnd);
}

// Stops the battery, repaint, clock and processor timers through SyncTimers. A reminder, pomodoro
// or hunger loop keeps counting and still gives its notice.
void HideScene(HWND hwnd) {
    gHotbarSceneShown = 0;
    gHotbarSettings.Hp = 0;
    SaveHotbarSettings();
    SyncTimers(hwnd);
    RedrawHotbar(hwnd);
}

void SetExperienceType(HWND hwnd, int xpType) {
    // Stored first because FollowClockType and SyncTimers both read the mode from the settings.
    gHotbarSettings.xpType = xpType;
    if (xpType == kExperienceProcessor) ProcessorFirstUse();
    FollowClockType();
    SyncTimers(hwnd);
    SaveHotbarSettings();
    RedrawHotbar(hwnd);
}

void ShowClockUnitMenu(HWND hwnd) {
    PopupMenuDescriptor menu;
    menu.height = 200;
    menu.width = 150;
    menu.itemTexts[1] = L"分钟单位";
    menu.itemTexts[2] = L"小时单位";
    menu.itemCallbacks[1] = [hwnd] {
        SetExperienceType(hwnd, kExperienceMinutes);
        return 0;
    };
    menu.itemCallbacks[2] = [hwnd] {
        SetExperienceType(hwnd, kExperienceHours);
        return 0;
    };
    ShowPopupMenu(nullptr, menu);
}

void AskFont(HWND hwnd) {
    ShowEditDialog(hwnd, nullptr, 0, 0, gHotbarSettings.xpFnt.c_str(), 1, 0, 0);
    // No result, the cancel text or a bar closed meanwhile all leave the font as it was.
    if (!IsWindow(hwnd) || !gEditDialogResult || lstrcmpW(gEditDialogResult, kEditDialogCancelled) == 0) return;
    // A name the file could not carry back keeps the old one.
    if (!IsStorableHotbarFontName(gEditDialogResult)) return;
    gHotbarSettings.xpFnt = gEditDialogResult;
    SaveHotbarSettings();
    RedrawHotbar(hwnd);
}

void AskFontSize(HWND hwnd) {
    ShowSliderPopup(nullptr, gHotbarSettings.xpFntSz);
    // A size below 4 hides the number, see ExperienceNumberAt; the bar itself is still drawn.
    gHotbarSettings.xpFntSz = gSliderResult;
    SaveHotbarSettings();
    RedrawHotbar(hwnd);
}

// Paints each character of the art as one square of unit pixels, already scaled by the caller. A
// row ends at the column limit or at the end of its text. The colour function returns long so that
// a negative value can mean "leave this cell alone".
void FillCells(ID2D1RenderTarget* t, const char* const* art, int rows, int columns, float x, float y, float unit,
               long (*colour)(char)) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns && art[r][c]; ++c) {
            const long value = colour(art[r][c]);
            if (value < 0) continue;
            FillRectD2D(t, static_cast<COLORREF>(value), x + c * unit, y + r * unit, unit, unit, 1.0f);
        }
}

// Paints every cell but '.' in one colour, which turns the same art into a solid silhouette.
long FrameColour(char cell) { return cell == '.' ? -1 : static_cast<long>(kIconFrameColour); }

}  // namespace

void DrawHealthIconFrame(ID2D1RenderTarget* t, float x, float y, float unit) {
    FillCells(t, kHeartArt, kHeartCells, kHeartCells, x, y, unit, FrameColour);
}

// A half heart is the same art cut off after its left kHalfHeartColumns columns.
void DrawHealthIcon(ID2D1RenderTarget* t, float x, float y, float unit, bool half) {
    FillCells(t, kHeartArt, kHeartCells, half ? kHalfHeartColumns : kHeartCells, x, y, unit, HeartCellColour);
}

void DrawHungerIconFrame(ID2D1RenderTarget* t, float x, float y, float unit) {
    FillCells(t, kHungerArt, kHungerCells, kHungerCells, x, y, unit, FrameColour);
}

void DrawHungerIcon(ID2D1RenderTarget* t, float x, float y, float unit) {
    DrawHungerIconFrame(t, x, y, unit);
    FillCells(t, kHungerArt, kHungerCells, kHungerCells, x, y, unit, HungerCellColour);
}

void PaintHotbarStatusBars(ID2D1RenderTarget* t) {
    const float h = static_cast<float>(HS());
    const float r = static_cast<float>(gHotbarBarOffset);
    // Coordinates below are in unscaled units; the scale is applied only here. r is the top of the
    // bar.
    auto fill = [&](COLORREF colour, float x, float y, float w, float height) {
        FillRectD2D(t, colour, x * h, y * h, w * h, height * h, 1.0f);
    };
    fill(0x30362C, 2, r, 395, 8);
    // Eighteen segments of 22 units cover 396, and ExperienceBarFor fills up to 18 of them at 100
    // percent.
    for (int s = 0; s < 18; ++s) {
        const float x0 = 22.0f * s;
        fill(0x1C2119, x0, r, 2, 8);
        fill(0x21261E, x0 + 4, r + 3, 16, 2);
        for (const float dx : {2.0f, 19.5f})
            for (const float dy : {0.0f, 5.0f}) fill(0x3B4237, x0 + dx, r + dy, 2.5f, 2.5f);
        fill(0x262D23, x0 + 4, r + 3, 2, 2);
        fill(0x262D23, x0 + 18, r + 3, 2, 2);
    }
    const int xp = gHotbarSettings.xpType;
    // Memory and battery are queried only in the mode that shows them, as this runs on every
    // repaint.
    const int memory = xp == kExperienceMemory ? gHotbarSceneSources.memoryLoad() : 0;
    const int battery = xp == kExperienceBattery ? gHotbarSceneSources.battery() : 0;
    const ExperienceBar bar = ExperienceBarFor(xp, gHotbarScene, memory, battery);
    for (int s = 0; s < bar.filled; ++s) {
        const float x0 = 22.0f * s;
        fill(0x2A8055, x0, r, 22, 8);
        fill(0x16452E, x0, r, 2, 8);
        fill(0x44A274, x0 + 8, r + 1, 10, 2);
        fill(0x57B083, x0 + 4, r + 3, 16, 2);
        fill(0x3D9067, x0 + 5, r + 5, 10, 2);
        fill(0x4B9570, x0 + 4, r + 3, 2, 2);
        fill(0x4B9570, x0 + 18, r + 3, 2, 2);
    }
    // The border comes after the fill, because the first filled segment starts at 0 and would
    // otherwise cover the left edge.
    fill(0x11140F, 2, r - 2, 395, 2);
    fill(0x11140F, 0, r, 2, 8);
    fill(0x11140F, 2, r + 8, 395, 2);
    fill(0x11140F, 397, r, 2, 8);
    const int size = gHotbarSettings.xpFntSz;
    const ExperienceNumberPlace at = ExperienceNumberAt(bar.text, size, HS(), gHotbarBarOffset);
    if (!at.shown) return;
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    const int w = static_cast<int>(100 * HS()), boxH = static_cast<int>(30 * HS());
    const float points = static_cast<float>(size * HS());
    const wchar_t* font = gHotbarSettings.xpFnt.c_str();
    // The dark copy goes first and the light one over it, giving a shadow. Its offset is cut to
    // whole pixels, so a scale of 1.5 still shifts it by 1.
    DrawTextD2D(t, bar.text.c_str(), x + static_cast<int>(HS()), y + static_cast<int>(gDpiScale), w, boxH, points,
                0x010101, font, 1.0f);
    DrawTextD2D(t, bar.text.c_str(), x, y, w, boxH, points, 0x00FA87, font, 1.0f);
}

void PaintHotbarScene(HWND, ID2D1RenderTarget* t) {
    const float h = static_cast<float>(HS());
    const float r = static_cast<float>(gHotbarBarOffset);
    PaintHotbarStatusBars(t);
    // Seven cells of 2.5 make a backing 17.5 units wide. The heart of 2 units a cell is 14 wide
    // and set in by 2, so a rim stays visible around it.
    for (int i = 0; i < 10; ++i) DrawHealthIconFrame(t, 17.0f * i * h, (r - 22) * h, 2.5f * h);
    const RowIcons hearts = HeartIcons(gHotbarScene.healthLevel);
    for (int k = 0; k < hearts.full; ++k) DrawHealthIcon(t, (2 + 17.0f * k) * h, (r - 20) * h, 2 * h, false);
    // Takes the slot after the last full heart: level 13 gives six full ones and the half at 2 +
    // 17 * 6 = 104.
    if (hearts.half) DrawHealthIcon(t, (2 + 17.0f * hearts.full) * h, (r - 20) * h, 2 * h, true);
    // Laid out from the right, 380 down to 236, so the row empties from its left end.
    for (int k = 0; k < 10; ++k) DrawHungerIconFrame(t, (380 - 16.0f * k) * h, (r - 22) * h, 2 * h);
    const RowIcons hunger = HungerIcons(gHotbarScene.hungerLevel);
    for (int k = 0; k < hunger.full; ++k) DrawHungerIcon(t, (380 - 16.0f * k) * h, (r - 22) * h, 2 * h);
}

void StartHotbarScene(HWND hwnd) {
    if (!hwnd) return;
    // The property is checked besides the handle because Windows can give a destroyed window's
    // handle to a new one. For a window already adopted only the clock and timers are brought up
    // to date, so repeated calls do not disturb a running count.
    if (hwnd != gSceneWindow || !GetPropW(hwnd, kSceneProp)) {
        // A new bar: the old one's timers died with it.
        gSceneWindow = hwnd;
        SetPropW(hwnd, kSceneProp, reinterpret_cast<HANDLE>(1));
        // The table must forget the old window's periods, or SetSceneTimer would take equal ones
        // for running and never start them here.
        std::fill(std::begin(gTimerPeriods), std::end(gTimerPeriods), 0u);
        gHealthCounting = false;
        // -1 restores battery mode and a value above 1 a loop of that many seconds; others leave
        // the row's state alone. A loop that already has this length keeps its elapsed time.
        const int custom = gHotbarSettings.custom;
        if (custom == -1) {
            gHotbarScene.hungerMode = 2;
            gHotbarScene.hungerLevel = BatteryLevel(gHotbarSceneSources.battery());
        } else if (custom > 1 && gHotbarScene.hungerDuration != static_cast<unsigned>(custom)) {
            gHotbarScene.hungerMode = 1;
            gHotbarScene.hungerDuration = static_cast<unsigned>(custom);
        }
        if (gHotbarSettings.xpType == kExperienceProcessor) ProcessorFirstUse();
    }
    FollowClockType();
    SyncTimers(hwnd);
}

// Also 0 when the id is foreign or the window is gone, whatever the table still holds.
UINT HotbarSceneTimerPeriod(UINT_PTR id) {
    const int slot = TimerSlot(id);
    if (slot < 0 || !gSceneWindow || !IsWindow(gSceneWindow)) return 0;
    return gTimerPeriods[slot];
}

bool OnHotbarSceneTimer(HWND hwnd, UINT_PTR id) {
    if (TimerSlot(id) < 0) return false;
    // Adopting the window resets the table, so the check below judges the tick by the new window's
    // timers.
    if (hwnd != gSceneWindow || !GetPropW(hwnd, kSceneProp)) StartHotbarScene(hwnd);
    // KillTimer does not remove a WM_TIMER already in the queue, so a tick can arrive after its
    // timer was stopped. It is dropped, but still reported as handled.
    if (HotbarSceneTimerPeriod(id) == 0) {
        KillTimer(hwnd, id);  // not ours any more
        return true;
    }
    switch (id) {
    case kSceneHeartTimer: Apply(hwnd, TickHealth(gHotbarScene, gHotbarSceneSources.battery()), id); break;
    case kSceneHungerTimer: Apply(hwnd, TickHunger(gHotbarScene, gHotbarSceneSources.battery()), id); break;
    case kSceneRepaintTimer: RedrawHotbar(hwnd); break;
    case kSceneClockTimer:
        if (CatchUpClock()) RedrawHotbar(hwnd);
        break;
    case kSceneCpuTimer:
        // Sampled here and stored; painting shows the stored value, so extra repaints do not take
        // extra samples.
        gHotbarScene.cpuPercent = gHotbarSceneSources.cpu();
        RedrawHotbar(hwnd);
        break;
    default: break;
    }
    SyncTimers(hwnd);  // the bar may have been hidden meanwhile
    return true;
}

void ShowHotbarSceneMenu(HWND hwnd) {
    PopupMenuDescriptor menu;
    menu.title = L"-场景设置-";
    menu.height = 290;
    menu.width = 150;
    const struct {
        const wchar_t* text;
        void (*action)(HWND);
    } rows[] = {
        {L"[生命]定时提醒", Reminder},     {L"[生命]番茄钟", Pomodoro},     {L"[生命]电量", BatteryHearts},
        {L"[饱食]循环提醒", HungerLoop},   {L"[饱食]电量", BatteryHunger},  {L"重置场景", ResetScene},
        {L"关闭场景", HideScene},
    };
    int row = 1;
    for (const auto& entry : rows) {
        menu.itemTexts[row] = entry.text;
        // The window and action are captured by value, since the table and the loop variable end
        // with this function while the menu may keep the callback. The bar is checked again when
        // the item is chosen.
        menu.itemCallbacks[row++] = [hwnd, action = entry.action] {
            if (IsWindow(hwnd)) action(hwnd);
            return 0;
        };
    }
    ShowPopupMenu(nullptr, menu);
}

void ShowHotbarExperienceMenu(HWND hwnd) {
    PopupMenuDescriptor menu;
    menu.title = L"经验条设置";
    menu.height = 290;
    menu.width = 150;
    const struct {
        const wchar_t* text;
        // A std::function rather than a plain pointer, because these actions capture the window.
        std::function<void()> action;
    } rows[] = {
        {L"预设:内存占用", [hwnd] { SetExperienceType(hwnd, kExperienceMemory); }},
        {L"预设:CPU占用", [hwnd] { SetExperienceType(hwnd, kExperienceProcessor); }},
        {L"预设:电量显示", [hwnd] { SetExperienceType(hwnd, kExperienceBattery); }},
        {L"预设:使用时间", [hwnd] { ShowClockUnitMenu(hwnd); }},
        {L"重置经验条", [hwnd] { SetExperienceType(hwnd, kExperienceNone); }},
        {L"自定义字体", [hwnd] { AskFont(hwnd); }},
        {L"字体缩放", [hwnd] { AskFontSize(hwnd); }},
    };
    int row = 1;
    for (const auto& entry : rows) {
        menu.itemTexts[row] = entry.text;
        menu.itemCallbacks[row++] = [hwnd, action = entry.action] {
            if (IsWindow(hwnd)) action();
            return 0;
        };
    }
    ShowPopupMenu(nullptr, menu);
}

// Only stores the functions; no timer runs until one of them is called with a window.
void ConnectHotbarScene() {
    gHotbarSceneHooks.paint = PaintHotbarScene;
    gHotbarSceneHooks.sceneMenu = ShowHotbarSceneMenu;
    gHotbarSceneHooks.experienceMenu = ShowHotbarExperienceMenu;
    gHotbarSceneHooks.start = StartHotbarScene;
    gHotbarSceneHooks.timer = OnHotbarSceneTimer;
}
