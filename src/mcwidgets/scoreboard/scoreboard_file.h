#pragma once

// The desktop scoreboard's file "Pavolet_Universal_Board.kxs" in the Components folder
// (UTF-8, CR LF), its rows as plain records, and the texts its rows show. No window needed.

#include <string>
#include <vector>

inline constexpr wchar_t kScoreBoardFileName[] = L"\\Pavolet_Universal_Board.kxs";

// What a row shows at its right end.
inline constexpr int kBoardRowPlaceholder = -2;  // draws nothing
inline constexpr int kBoardRowTask = -1;         // the current task's time left (the fixed row)
inline constexpr int kBoardRowText = 0;
inline constexpr int kBoardRowMemory = 1;
inline constexpr int kBoardRowCpu = 2;
inline constexpr int kBoardRowBattery = 3;

struct ScoreBoardSettings {
    int y = 200;       // window top; read from the file
    int orient = 200;  // window left; written, not read back
    int enable = 1;    // written; 0 after "× 关闭"
    int wid = 200;     // row width in board units; written, not read back
    int zindex = 2;    // 0 bottom, 2 topmost, 1 left alone; read from the file
    int size = 50;     // the board scale's size; below 25 it becomes 24 when the window is made
};
extern ScoreBoardSettings gScoreBoardSettings;

struct BoardRowRecord {
    std::wstring text;
    int kind = kBoardRowText;
    bool operator==(const BoardRowRecord&) const = default;
};

std::wstring ScoreBoardFilePath();

// The five rows of a board without a file.
std::vector<BoardRowRecord> DefaultBoardRows();

// The file's bytes: the "InitObject" line, then one "OriObject" line per row.
std::string FormatScoreBoardText(const ScoreBoardSettings& settings, const std::vector<BoardRowRecord>& rows);

struct ScoreBoardRead {
    bool shown = false;     // false: an unforced load stops (disabled, or no "InitObject" first)
    bool complete = false;  // the whole text was read
    std::vector<BoardRowRecord> rows;
};
// Walks the file's objects in order: "InitObject" gives y and zindex to `settings` and
// the enable flag; "OriObject" a row. Unless forced, the walk stops at the first object
// after which the flag is not 1.
ScoreBoardRead ReadScoreBoardText(const std::string& bytes, bool force, ScoreBoardSettings& settings);

// True when some character is a letter outside ASCII (drawn in "Unifont").
bool HasNonAsciiLetter(const std::wstring& text);

struct BoardValue {
    std::wstring text;
    bool red = false;
};
// The value a row of the kind shows: the task's seconds left (-1 none), a memory or
// processor load in percent, or a battery charge in percent (255 unknown).
BoardValue FormatBoardValue(int kind, int value);
// The value's left edge in a row cx wide, at board scale `scale`.
double BoardValueLeft(int kind, int cx, double scale, std::size_t length);
// The list position a row released at client y lands on (halves away from zero).
int BoardDropPosition(int clientY, double scale);
