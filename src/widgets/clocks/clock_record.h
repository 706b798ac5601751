#pragma once

// The clock record, the table of 32 of them and the clock's time text. Plain data, no
// window needed.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One clock. The fields with a file key are kept in "Pavolet_Clocks.kxs".
struct ClockRecord {
    int x = 100, y = 100;  // window position on the screen
    int cy = 140;          // text size in pixels; the window is 6 cy wide and 2 cy high
    int enable = 0;        // 0 free slot, 1 in use
    std::wstring FontFamily = L"Segoe UI Black";
    std::wstring launch = L"NULL";
    int theme = 0;         // kept, not drawn
    int alpha = 255;       // glyph opacity
    std::uint32_t coltxt;  // glyph colour
    std::uint16_t shownMinute = 0;
    int shownAlpha = 0;         // the alpha of the last rendering
    std::uint8_t lifted = 0;    // 1: a faint clock shown at kClockLiftedAlpha until its next rendering
    std::uint8_t fileRead = 0;  // 1 once this slot was read from the file in this run

    ClockRecord();
};

inline constexpr int kClockMinimumSize = 15;
inline constexpr int kClockMaximumSize = 1000;
inline constexpr int kClockMinimumAlpha = 15;
inline constexpr int kClockFaintAlpha = 30;   // a right double-click lifts a clock this faint or fainter
inline constexpr int kClockLiftedAlpha = 220;

// Exactly 32 records; slot 0 is never used.
extern std::vector<ClockRecord> gClocks;
// The colour dialog's last answer (black at first) and its custom colours, shared by all clocks.
extern std::uint32_t gClockDialogColour;
extern std::array<std::uint32_t, 16> gClockCustomColours;

// Rebuilds the table from defaults; called once the palette is derived.
void ResetClockTable();

// "hh : mm" for a family whose name holds "Black", else "hh:mm".
std::wstring ClockTimeText(const std::wstring& family, int hour, int minute);
