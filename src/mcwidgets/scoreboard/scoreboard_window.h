#pragma once

// The desktop scoreboard: a narrow layered window at the right edge of the screen with
// the user's rows (the first is the title), live values at their right ends and a fixed
// row with the focus space's current task. Rows are edited through right-click menus and
// re-ordered by dragging; the list lives in "Pavolet_Universal_Board.kxs".

#include <windows.h>
#include <d2d1.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mcwidgets/scoreboard/scoreboard_file.h"
#include "ui/controls/tarnel_control.h"
#include "ui/controls/tarnel_panel.h"
#include "ui/windows/window_descriptor.h"

inline constexpr wchar_t kScoreBoardWindowClass[] = L"Pavolet.NewScoreBoard.Class";
inline constexpr wchar_t kScoreBoardWindowTitle[] = L"Pavolet.NewScoreBoard";
inline constexpr UINT_PTR kScoreBoardRedrawTimer = 14;  // 2 s: the shown values
inline constexpr UINT_PTR kScoreBoardCpuTimer = 18;     // 2 s: a processor sample
inline constexpr UINT kScoreBoardTimerPeriod = 2000;

inline constexpr COLORREF kBoardGreen = 0x68F997;
inline constexpr COLORREF kBoardRed = 0x5E63E2;

namespace Components::MCWidgets::NewScoreBoard {

// One row of the board.
class BoardItem : public Kestrix::tarnel::KestrixControl {
public:
    int index = 0;      // position in the list at the last paint; 0 is the title row
    int kind = kBoardRowText;
    BYTE dragging = 0;  // set and cleared with the base's `pressed`
    std::wstring text = L"Test String";
    int pressY = 0;     // client y of the press that started a drag

    int OnText(POINT point, int eventType, std::wstring newText) override;
    int OnMouse(POINT point, int eventType) override;
    virtual void Paint(HWND onWindow, ID2D1RenderTarget* onTarget);
    virtual int OnClick();
    virtual int OnPress();
    virtual void Create(HWND onWindow, ID2D1RenderTarget* onTarget, std::shared_ptr<BoardItem> self);
    void SetText(const std::wstring& newText);

    int eventY = 0;  // client y of the mouse event being handled
};

std::shared_ptr<BoardItem> MakeBoardItem();

}  // namespace Components::MCWidgets::NewScoreBoard

using BoardRow = Components::MCWidgets::NewScoreBoard::BoardItem;

extern std::vector<std::shared_ptr<BoardRow>> gBoardRows;
extern std::shared_ptr<BoardRow> gBoardHeldRow;
extern std::shared_ptr<BoardRow> gBoardTodoRow;
extern Kestrix::tarnel::D2DDCKestrixPanel gScoreBoardPanel;
extern WindowDescriptor gScoreBoardDescriptor;
extern WindowDescriptor gBoardTickerDescriptor;  // the focus space's ticker, a child of the board
extern double gBoardScale;  // B
extern int gBoardCpuPercent;

// The readings the value rows show; replaceable for tests.
struct BoardReadings {
    std::function<int()> memoryPercent;   // GlobalMemoryStatus
    std::function<int()> batteryPercent;  // GetSystemPowerStatus, 255 unknown
    std::function<int()> cpuPercent;      // GetCpuUsagePercent
};
extern BoardReadings gBoardReadings;

// Each text a row draws, told to whoever watches (the fonts may be missing).
struct BoardTextDrawn {
    int index;  // the row's
    std::wstring text;
    std::wstring family;
    COLORREF colour;
    int x, y;
    bool centred;
};
extern std::function<void(const BoardTextDrawn&)> gBoardTextObserver;

// The board window of this process, or null.
HWND FindScoreBoardWindow();
// Opens the board from its file (the five default rows without one). 0 when shown or
// moved; -1 when the file says disabled (or holds no "InitObject" first) and force is 0.
int LoadScoreBoard(int force);
int CreateScoreBoardWindow();
// Writes the file; false (after the failure notice) when it could not be written.
bool SaveScoreBoard();
// The launch command's way in: shown, then kept topmost.
void ShowScoreBoardOnTop();

void RedrawScoreBoard(HWND hwnd);
void PaintScoreBoard(HWND hwnd, ID2D1RenderTarget* target);
LRESULT CALLBACK ScoreBoardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The ticker's second: a redraw when the task row would show something new.
void ScoreBoardTaskTick();
// Timers 14 and 18 run only while the board is seen and a row shows what they bring.
void SyncScoreBoardTimers(HWND hwnd);
bool ScoreBoardTimerRunning(UINT_PTR id);

// Menus (scoreboard_menus.cpp).
void ShowBoardRowMenu(const std::shared_ptr<BoardRow>& row);
void AddBoardRow(const std::shared_ptr<BoardRow>& row);
void ShowBoardRowKindMenu(const std::shared_ptr<BoardRow>& row);
// The processor sampler's fresh start, once per run, before the first processor row.
void StartBoardCpuSampler();
// Keeps the z-order the zindex setting asks for.
void ApplyScoreBoardZOrder(HWND hwnd);
