#pragma once

// The hotbar scene's state and its arithmetic: the heart and hunger rows driven by a
// reminder, a pomodoro, a hunger loop or the battery, the usage clock, the experience
// bar's value, and the two pixel-art icons. No window needed.

#include <string>

struct HotbarScene {
    int healthMode = 0;            // 0 one-off reminder, 1 pomodoro, 2 battery
    int healthLevel = 20;          // half hearts, 0 to 20
    unsigned healthElapsed = 0;    // seconds of the current phase
    unsigned healthDuration = 0;   // the reminder, or the pomodoro's work, in seconds
    unsigned restDuration = 0;     // the pomodoro's rest in seconds
    unsigned char resting = 0;     // 1 during the rest
    int hungerMode = 1;            // 1 repeating reminder, 2 battery
    int hungerLevel = 20;          // half units, 1 to 20
    unsigned hungerElapsed = 0;
    unsigned hungerDuration = 0;   // loop length in seconds
    unsigned char refilling = 0;   // 1 for the tick after a loop ended
    int cpuPercent = 0;            // last processor sample
    unsigned seconds = 0, minutes = 0, hours = 0;  // the usage clock
    unsigned ticks = 0;            // usage clock seconds since it first ran
};

extern HotbarScene gHotbarScene;

inline constexpr int kSceneFullLevel = 20;
inline constexpr int kBatteryUnknown = 255;

// The experience bar's modes ("xpType").
enum HotbarExperienceType {
    kExperienceNone = 0,
    kExperienceMemory = 1,
    kExperienceMinutes = 2,
    kExperienceHours = 3,
    kExperienceProcessor = 4,
    kExperienceBattery = 5,
};

// What one tick of a row asks of the window.
struct SceneTick {
    bool changed = false;             // the level moved: repaint
    bool beep = false;
    bool stopTimer = false;           // the reminder has ended
    const wchar_t* effect = nullptr;  // emitter kind at the cursor
    const wchar_t* notice = nullptr;
};

inline constexpr wchar_t kSceneTimeUpNotice[] = L"您设定的时间到啦!";
inline constexpr wchar_t kSceneRestNotice[] = L"可以稍微休息一下~\n咱会在这等你的!";
inline constexpr wchar_t kSceneWorkNotice[] = L"可以继续工作啦~";
inline constexpr wchar_t kSceneLoopNotice[] = L"循环计时结束~";
inline constexpr wchar_t kScenePomodoroNotice[] = L"时间窗口会弹出两次.\n1.工作时间\n2.休息时间";

// A battery percentage as half units of a row: round(p x 0.2) within 1 to 20.
int BatteryLevel(int batteryPercent);
// One second (or five, in battery mode) of the heart row / the hunger row.
SceneTick TickHealth(HotbarScene& scene, int batteryPercent);
SceneTick TickHunger(HotbarScene& scene, int batteryPercent);
// The usage clock moves on by `seconds`; true when the bar should be repainted for the
// mode (every third second in minutes mode, every tenth in hours mode).
bool AdvanceUsageClock(HotbarScene& scene, unsigned seconds, int xpType);

// A row of ten icons for a level: full ones and, for hearts, a half one.
struct RowIcons {
    int full = 0;
    bool half = false;
};
RowIcons HeartIcons(int level);
RowIcons HungerIcons(int level);

// The experience bar for a mode: the number's text and how many of the 18 segments
// are filled (round(v x 0.17) + 1; 0 for no value). The window clips a count above 18.
struct ExperienceBar {
    std::wstring text;
    int filled = 0;
};
ExperienceBar ExperienceBarFor(int xpType, const HotbarScene& scene, int memoryLoad, int batteryPercent);
// The number's top-left in pixels (hs the hotbar scale, r the bar offset), and whether
// it is drawn at all.
struct ExperienceNumberPlace {
    bool shown = false;
    double x = 0, y = 0;
};
ExperienceNumberPlace ExperienceNumberAt(const std::wstring& text, int fontSize, double hs, int r);

// Pixel art: rows of cells, '.' not drawn.
inline constexpr int kHeartCells = 7;
inline constexpr int kHungerCells = 9;
extern const char* const kHeartArt[kHeartCells];
extern const char* const kHungerArt[kHungerCells];
inline constexpr unsigned long kIconFrameColour = 0x282828;
// The colour of a full icon's cell (0x00BBGGRR), or -1 for a cell left undrawn.
long HeartCellColour(char cell);
long HungerCellColour(char cell);
// The half heart: the left four columns of the full heart.
inline constexpr int kHalfHeartColumns = 4;
