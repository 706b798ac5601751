#pragma once

// Drives the real Pavolet.exe from a test process under Wine: starts it with a
// fresh data folder, lists and inspects its windows, moves the cursor and clicks,
// reads pixels of the screen and the files the program writes.

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pvtest {

// Folders and files.
std::wstring ExeDir();
std::wstring AppDataDir();  // the roaming application-data folder (long form)
std::wstring DataDir();     // AppDataDir()\Pavolet
std::wstring SettingsPath();
void ResetDataFolder();
bool FileExists(const std::wstring& path);
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
// A settings file of the given version (other keys at their defaults), code page 936.
std::string SettingsText(int version, int hidemin = 0, int hideico = 0, int crashState = 0);
// The text as the program writes it: code page 936 with CR LF line ends.
std::string ToCp936Crlf(const std::wstring& text);

// Polls until the predicate holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000, int pollMs = 20);
// The same while dispatching this thread's messages (its windows' timers, paints and
// posted messages run meanwhile), checking at least every 10 ms of them.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Dispatches this thread's messages until every message posted to it before the call
// has been handled; false on time-out. Timers and paints, which come only when nothing
// is posted, may not have run yet.
bool PumpPosted(int timeoutMs = 5000);
// Returns once `hwnd`'s thread is back in its message loop and has answered a message
// sent now (sent messages go before posted ones: wait for a posted one's effect).
bool Flush(HWND hwnd, int timeoutMs = 5000);
// Sends the message and returns once the window has handled it; false if it did not
// answer in time (a handler that opened a modal box, a hung or ended program).
bool SendAndWait(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, int timeoutMs = 5000);
// Delivers timer `id`'s WM_TIMER to the window as its timer would, instead of waiting
// for its period; returns once each was handled (SendAndWait).
bool FireTimer(HWND hwnd, UINT_PTR id, int times = 1);

// Every channel within `tolerance` of the other colour's.
bool ColourNear(COLORREF a, COLORREF b, int tolerance = 3);

struct WindowInfo {
    HWND hwnd = nullptr;
    DWORD pid = 0;
    std::wstring className;
    std::wstring title;
    RECT rect{};     // screen rectangle
    RECT client{};   // client rectangle
    LONG_PTR style = 0;
    LONG_PTR exStyle = 0;
    HWND parent = nullptr;  // GA_PARENT
    HWND owner = nullptr;
    bool visible = false;
    bool layered = false;
    BYTE alpha = 255;       // from GetLayeredWindowAttributes, when layered with LWA_ALPHA
    bool hasAlpha = false;
};

WindowInfo Describe(HWND hwnd);
// Top-level windows, optionally only those of one process.
std::vector<WindowInfo> TopLevelWindows(DWORD pid = 0);
std::vector<WindowInfo> ChildWindows(HWND parent);
std::optional<WindowInfo> FindTopLevel(const std::wstring& className, const std::wstring& title = {},
                                       DWORD pid = 0);

// Input, as a user gives it.
// Puts the cursor at a screen point and waits until it stays there.
void SetCursorAndSettle(int x, int y);
void MoveCursorToClient(HWND hwnd, int x, int y);
void ClickClient(HWND hwnd, int x, int y, bool right = false);
// The same click, sent: returns once the window has handled it.
bool SendClickClient(HWND hwnd, int x, int y);
void PressKey(HWND hwnd, WPARAM key);
// A real click through the system's input queue, at a screen point.
void ClickScreen(int x, int y, bool right = false);
// Restacks a top-level window on the screen where the window order already has it: on top.
// Wine's X11 driver can leave a window that comes back from hiding under another on the
// screen (pixels and presses go to that one) while the window order says it is above.
void RaiseOnScreen(HWND window);
// A real left-button drag through the system's input queue: pressed at the first screen
// point, moved to the second in steps, released there.
void DragScreen(int fromX, int fromY, int toX, int toY, int steps = 5);
// A real drag of a window that starts the system's move or size loop (a caption drag):
// waits for the window's thread to enter the loop after the press and to leave it after
// the release, so a slow program still sees the whole path. False when it never did, or
// when the window was not under the starting point.
bool DragWindowByMoveLoop(HWND window, int fromX, int fromY, int toX, int toY, int steps = 5);
COLORREF ScreenPixel(int x, int y);
COLORREF ClientPixel(HWND hwnd, int x, int y);

// The per-user DPI that every new process reads.
void SetLogPixels(int logPixels);

// The real program, started as its own process.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts Pavolet.exe beside the test; its standard output and error go to a file.
    bool Start();
    // Waits for the main window (class "PAVOLET", title "Pavolet") of this process.
    HWND WaitForMainWindow(int timeoutMs = 15000);
    // Waits until the program's start-up is over: it waits for input, and its main window
    // (when found) has ended the fade-in that closes the start-up, shown or hidden, and
    // has answered a message. (It waits for input already in the short pumps before.)
    bool WaitForIdle(int timeoutMs = 10000);
    // Waits for the process to end and gives its exit code.
    std::optional<DWORD> WaitForExit(int timeoutMs = 10000);
    bool Running() const;
    void Kill();
    DWORD Pid() const { return pid_; }
    HWND MainWindow() const { return main_; }
    std::string Output() const;  // what the program wrote to its standard output and error

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
    HWND main_ = nullptr;
    std::wstring outputPath_;
};

// Ends every running Pavolet (restarted ones included) and the stand-in shell.
void KillAllPavolet();

// The stand-in desktop shell: Progman > SHELLDLL_DefView > SysListView32.
class DesktopShell {
public:
    DesktopShell() = default;
    ~DesktopShell();
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    bool Start(bool iconsHidden = false);
    HWND ListView() const;
    void SetIconsVisible(bool visible);
    void Stop();

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// Dismisses message boxes (class "#32770") of a process by their text; returns
// how many were closed.
int CloseMessageBoxes(DWORD pid, const std::wstring& text = {});
// Destroys this process's own message pop-ups (class "#32770") whose text begins with
// `start`; gives how many there were.
int CloseOwnNotices(const std::wstring& start);
// The text of a message box's static control.
std::wstring MessageBoxText(HWND box);

}  // namespace pvtest
