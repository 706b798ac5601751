/*
 * Holds the scene's state and the arithmetic behind it, with no window, timer or system call.
 * TickHealth and TickHunger move a row on by one step and return a SceneTick telling the caller
 * what to sound, show or stop. Levels run from 0 to 20, two to an icon, and the remaining
 * functions turn levels, clock and percentages into icons, segments and text. The tick functions
 * act on the level the previous tick left, so a phase ends one tick after the row shows its last
 * level.
 */
#include "mcwidgets/hotbar/hotbar_scene_state.h"

#include <algorithm>
#include <cmath>

HotbarScene gHotbarScene;

// Each character is one cell and a key for HeartCellColour. A letter without a case there is left
// out of the icon but still painted in its frame.
const char* const kHeartArt[kHeartCells] = {
    ".##.##.", "#A#####", "#######", "B#####B", "#B###B#", ".#B#B#.", "...B...",
};

const char* const kHungerArt[kHungerCells] = {
    "..##.....", ".#AC#....", "#ABAD#...", "#CADED#..", ".#FGEE#..",
    "..#FGG#..", "...###H##", "......#I#", "......##.",
};

namespace {

// Halves go away from zero, so 14.5 becomes 15.
int Round(double v) { return static_cast<int>(std::lround(v)); }

// 20 - round(elapsed / duration x 20); a zero duration counts as over.
int Drained(unsigned elapsed, unsigned duration) {
    if (duration == 0) return 0;
    return kSceneFullLevel - Round(static_cast<double>(elapsed) / duration * kSceneFullLevel);
}

// A rest of no length counts as full at once, which avoids a division by zero.
int Filled(unsigned elapsed, unsigned duration) {
    if (duration == 0) return kSceneFullLevel;
    return Round(static_cast<double>(elapsed) / duration * kSceneFullLevel);
}

// The lower limit is 1 because the pomodoro and the hunger loop recognise the end of a drain by
// exactly that level. A 3 second drain gives 13, 7 and then 1 instead of 0.
int Clamp(int level) { return std::clamp(level, 1, kSceneFullLevel); }

}  // namespace

// 73 percent gives 14.6 and so 15. An empty battery still shows 1, and the unknown value 255 gives
// 51, cut to 20.
int BatteryLevel(int batteryPercent) { return Clamp(Round(batteryPercent * 0.2)); }

SceneTick TickHealth(HotbarScene& s, int batteryPercent) {
    SceneTick tick;
    const int before = s.healthLevel;
    if (s.healthMode == 0) {
        if (s.healthElapsed < s.healthDuration) ++s.healthElapsed;
        // A reminder of 60 seconds reaches level 0 at tick 59, since 59 / 60 * 20 rounds to 20,
        // and gives its notice at tick 60.
        if (before == 0) {
            tick.stopTimer = true;
            tick.beep = true;
            tick.effect = L"NoLove";
            tick.notice = kSceneTimeUpNotice;
        }
        s.healthLevel = Drained(s.healthElapsed, s.healthDuration);
    } else if (s.healthMode == 1) {
        // The rest counts to its own length, so a rest longer than the work still ends.
        const unsigned phase = s.resting ? s.restDuration : s.healthDuration;
        if (s.healthElapsed < phase) ++s.healthElapsed;
        // With 20 seconds of work the level is 1 after tick 19, so tick 20 starts the rest, and
        // the branch below already counts from 0.
        if (before == 1 && !s.resting) {
            s.resting = 1;
            s.healthElapsed = 0;
            tick.beep = true;
            tick.effect = L"Bubbles";
            tick.notice = kSceneRestNotice;
        }
        if (!s.resting) {
            s.healthLevel = Clamp(Drained(s.healthElapsed, s.healthDuration));
        } else {
            s.healthLevel = Clamp(Filled(s.healthElapsed, s.restDuration));
            // The full row has been on show for one tick. The level stays full here, and draining
            // begins with the next tick.
            if (before >= kSceneFullLevel) {
                tick.beep = true;
                s.resting = 0;
                s.healthElapsed = 0;
                tick.notice = kSceneWorkNotice;
            }
        }
    } else if (s.healthMode == 2) {
        s.healthLevel = BatteryLevel(batteryPercent);
    }
    tick.changed = s.healthLevel != before;
    return tick;
}

SceneTick TickHunger(HotbarScene& s, int batteryPercent) {
    SceneTick tick;
    const int before = s.hungerLevel;
    if (s.hungerMode == 1) {
        if (s.hungerElapsed < s.hungerDuration) ++s.hungerElapsed;
        if (before == 1 && !s.refilling) {
            s.refilling = 1;
            s.hungerElapsed = 0;
            tick.beep = true;
            tick.effect = L"Bubbles";
            tick.notice = kSceneLoopNotice;
        }
        if (!s.refilling) {
            s.hungerLevel = Clamp(Drained(s.hungerElapsed, s.hungerDuration));
        } else {
            // The refill lasts one tick: the row jumps to full when the notice comes, and the next
            // tick clears the flag and the count.
            if (before >= kSceneFullLevel) {
                s.refilling = 0;
                s.hungerElapsed = 0;
            }
            s.hungerLevel = kSceneFullLevel;
        }
    } else if (s.hungerMode == 2) {
        s.hungerLevel = BatteryLevel(batteryPercent);
    }
    tick.changed = s.hungerLevel != before;
    return tick;
}

// Steps second by second so that the carries and the redraw test hold however many seconds are
// caught up.
bool AdvanceUsageClock(HotbarScene& s, unsigned seconds, int xpType) {
    bool redraw = false;
    for (unsigned i = 0; i < seconds; ++i) {
        ++s.ticks;
        if (++s.seconds >= 60) {
            s.seconds = 0;
            if (++s.minutes >= 60) {
                s.minutes = 0;
                ++s.hours;
            }
        }
        // Minutes mode asks for a repaint every 3 seconds and hours mode every 10, as the bar
        // moves slowly in both.
        if ((xpType == kExperienceMinutes && s.ticks % 3 == 0) || (xpType == kExperienceHours && s.ticks % 10 == 0))
            redraw = true;
    }
    return redraw;
}

RowIcons HeartIcons(int level) {
    level = std::clamp(level, 0, kSceneFullLevel);
    return {level / 2, level % 2 == 1};
}

// An odd level rounds up to a whole icon, as there is no half one: 13 gives 7.
RowIcons HungerIcons(int level) {
    level = std::clamp(level, 0, kSceneFullLevel);
    return {(level + 1) / 2, false};
}

ExperienceBar ExperienceBarFor(int xpType, const HotbarScene& s, int memoryLoad, int batteryPercent) {
    double value = 0;
    ExperienceBar bar;
    switch (xpType) {
    case kExperienceMemory:
        bar.text = std::to_wstring(memoryLoad) + L" %";
        value = memoryLoad;
        break;
    case kExperienceMinutes:
        bar.text = std::to_wstring(s.minutes);
        value = s.seconds / 0.6;
        break;
    case kExperienceHours:
        bar.text = std::to_wstring(s.hours);
        value = s.minutes / 0.6;
        break;
    case kExperienceProcessor:
        bar.text = std::to_wstring(static_cast<unsigned>(s.cpuPercent)) + L" %";
        value = s.cpuPercent;
        break;
    case kExperienceBattery:
        // An unknown charge shows as such and fills nothing.
        if (batteryPercent == kBatteryUnknown) return {L"--", 0};
        bar.text = std::to_wstring(static_cast<unsigned>(batteryPercent)) + L" %";
        value = batteryPercent;
        break;
    default: return {L"0", 0};
    }
    // Maps 0 to 100 onto 1 to 18 segments: 45 seconds is 75, times 0.17 is 12.75, rounded 13, plus
    // 1 is 14.
    bar.filled = std::max(0, Round(value * 0.17)) + 1;
    return bar;
}

ExperienceNumberPlace ExperienceNumberAt(const std::wstring& text, int fontSize, double hs, int r) {
    ExperienceNumberPlace place;
    // "0" is the text for no mode, and also of the clock before its first full minute or hour.
    place.shown = fontSize >= 4 && text != L"0";
    const int n = static_cast<int>(text.size());
    // Moves the start left by about half the text's width: size 16 with "42 %" gives 16 * 4 / 4 =
    // 16, so 182 at scale 1.
    place.x = 198 * hs - static_cast<int>(fontSize * n / 4.0) * hs;
    place.y = (r - 12) * hs - std::max(0, static_cast<int>((fontSize - 12) * 0.8 * hs));
    return place;
}

// Values are COLORREF, blue in the high byte, so 0x1313FF is red. -1 tells FillCells to skip the
// cell.
long HeartCellColour(char cell) {
    switch (cell) {
    case '#': return 0x1313FF;
    case 'A': return 0xC8C8FF;
    case 'B': return 0x1313BB;
    default: return -1;
    }
}

long HungerCellColour(char cell) {
    switch (cell) {
    case 'A': return 0x2F2EC7;
    case 'B': return 0x8AADD8;
    case 'C': return 0x201FA5;
    case 'D': return 0x5580AF;
    case 'E': return 0x416994;
    case 'F': return 0x1E3B5A;
    case 'G': return 0x2E4F73;
    case 'H': return 0xA5D2DE;
    case 'I': return 0xD9F6FD;
    case '#': return 0x282828;
    default: return -1;
    }
}
