/*
 * Drives the tested program from outside: it prepares the data folder, starts and stops processes,
 * finds their windows, sends them messages or real mouse input, and reads back pixels, texts and
 * output. Waiting is mostly done by polling a condition with WaitFor; PumpUntil does the same
 * while dispatching messages, for windows that belong to the calling thread. Window searches take
 * a snapshot through Describe and filter it by process id. A Program has to be started before its
 * main window can be awaited, and WaitForIdle checks the fade-in only once that window has been
 * found.
 */
#include "support/harness/harness.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace pvtest {

namespace fs = std::filesystem;

// The started programs are looked for in this folder, so they must lie beside the test executable.
std::wstring ExeDir() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path().wstring();
}

std::wstring AppDataDir() {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path);
    return path;
}

std::wstring DataDir() { return AppDataDir() + L"\\Pavolet"; }
std::wstring SettingsPath() { return DataDir() + L"\\Pavolet.kxs"; }

void ResetDataFolder() {
    std::error_code ec;
    // The error_code overload does not throw, so a folder that is already missing, or has files
    // still held open, ends here quietly.
    fs::remove_all(DataDir(), ec);
}

// True for a folder as well as for a file, since only the presence of attributes is tested.
bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A file that cannot be opened and an empty file both give an empty string; use FileExists to tell
// them apart.
std::string ReadBytes(const std::wstring& path) {
    std::string out;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::error_code ec;
    // The folder may be gone after ResetDataFolder, and opening a file for writing does not create
    // its folder.
    fs::create_directories(fs::path(path).parent_path(), ec);
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::string ToCp936Crlf(const std::wstring& text) {
    std::wstring crlf;
    for (wchar_t c : text) {
        // Text must come with bare line feeds: "a\nb" gets one carriage return before the line
        // feed, while a text that already has one would end up with two.
        if (c == L'\n') crlf += L'\r';
        crlf += c;
    }
    // The first call only measures. The length is passed explicitly, so no terminator is counted:
    // one ASCII letter and one Chinese character give n = 3.
    int n = WideCharToMultiByte(936, 0, crlf.data(), static_cast<int>(crlf.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(936, 0, crlf.data(), static_cast<int>(crlf.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string SettingsText(int version, int hidemin, int hideico, int crashState) {
    wchar_t text[1024];
    // The values are passed in the order of the fields in the text, not in that of the parameters.
    // Each %% prints one percent sign, so the date is written as Jan%201%202026.
    swprintf(text, 1024,
             L"##Main\nObject{hidemin(%d),autoboot(0),hideico(%d),version(%d),ud(\"zny!CEYO\"),ColorR(38),"
             L"ColorG(41),ColorB(54),ColorCaptionR(158),ColorCaptionG(142),ColorCaptionB(250),CrashState(%d),"
             L"New_Com_Scale(1.000000),New_Com_Fx(false),AppDir(\"C:\\Pavolet.exe\"),BuildDate(\"Jan%%201%%202026\")}"
             L"\n###",
             hidemin, hideico, version, crashState);
    return ToCp936Crlf(text);
}

// The condition is tested before the clock, so it runs at least once even with a timeout of 0, and
// once more after the last sleep. No messages are dispatched here; a condition that depends on a
// window of the calling thread needs PumpUntil.
bool WaitFor(const std::function<bool()>& done, int timeoutMs, int pollMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(pollMs);
    }
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        // A slice at a time: a timer that keeps the queue full (an animation repainting
        // every 10 ms) must not keep the check away until the time is up.
        const ULONGLONG slice = GetTickCount64() + 10;
        bool emptied = false;
        MSG msg;
        while (GetTickCount64() < std::min(slice, end)) {
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                emptied = true;
                break;
            }
            if (msg.message == WM_QUIT) {
                // The quit message is put back for the caller's own loop. Only this slice ends;
                // the condition is still checked until it holds or the time is up.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return false;
        // Sleep only when the queue was drained, because the wait wakes for new input and not for
        // messages already seen and left there. The cap of 5 ms lets a condition that changes
        // without a message be noticed too.
        if (emptied)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 5)),
                                      QS_ALLINPUT);
    }
}

namespace {

// Kept per thread, like the marker window, whose procedure runs on the thread that created it.
thread_local WPARAM tMarkerSeen = 0;

LRESULT CALLBACK MarkerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        tMarkerSeen = wParam;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A message-only window of the calling thread. A window's message, unlike a thread
// message, is still dispatched by a modal loop that a handler runs meanwhile.
HWND MarkerWindow() {
    // Created at the first use in each thread. In a second thread the class is already registered,
    // and the failed registration does no harm because the window is created by class name.
    thread_local HWND window = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MarkerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PavoletTestPostedMarker";
        RegisterClassW(&wc);
        return CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                               nullptr);
    }();
    return window;
}

}  // namespace

bool PumpPosted(int timeoutMs) {
    // A marker behind everything posted so far: posted messages come out in order, so
    // once it is handled the ones before it were too.
    thread_local WPARAM markers = 0;
    // Numbers start at 1, because tMarkerSeen starts at 0 and a marker of 0 would count as handled
    // at once.
    const WPARAM marker = ++markers;
    if (!PostMessageW(MarkerWindow(), WM_APP, marker, 0)) return false;
    // The comparison is >= because a handler may call PumpPosted itself: if the outer call waits
    // for 1 and the inner one has brought tMarkerSeen to 2, the outer one is still satisfied.
    return PumpUntil([marker] { return tMarkerSeen >= marker; }, timeoutMs);
}

// WM_NULL has no effect, so an answer shows only that the window's thread is taking messages. Sent
// messages go ahead of posted ones, so posted ones may still be waiting.
bool Flush(HWND hwnd, int timeoutMs) { return SendAndWait(hwnd, WM_NULL, 0, 0, timeoutMs); }

bool SendAndWait(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int timeoutMs) {
    DWORD_PTR result = 0;
    // Tells whether the message was answered in time; the answer itself is dropped. For a window
    // of the calling thread the procedure is called directly and the timeout has no effect.
    return SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_NORMAL, static_cast<UINT>(timeoutMs), &result) != 0;
}

bool FireTimer(HWND hwnd, UINT_PTR id, int times) {
    bool answered = true;
    // The send stands before the && so that every round is sent, even after an earlier one went
    // unanswered.
    for (int i = 0; i < times; ++i) answered = SendAndWait(hwnd, WM_TIMER, id, 0) && answered;
    return answered;
}

// Each channel is compared on its own. With a tolerance of 5, RGB(58, 110, 165) matches RGB(60,
// 105, 170), with differences of 2, 5 and 5, but not RGB(60, 105, 171).
bool ColourNear(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

WindowInfo Describe(HWND hwnd) {
    WindowInfo info;
    info.hwnd = hwnd;
    GetWindowThreadProcessId(hwnd, &info.pid);
    wchar_t buf[512] = {};
    GetClassNameW(hwnd, buf, 512);
    info.className = buf;
    // The buffer still holds the class name, which would pass for the title if the title could not
    // be read.
    buf[0] = 0;
    // A window of another thread of this process that pumps no messages (Wine's OpenGL
    // helper behind an HWND render target) would block GetWindowTextW for good.
    if (info.pid == GetCurrentProcessId())
        InternalGetWindowText(hwnd, buf, 512);
    else
        GetWindowTextW(hwnd, buf, 512);
    info.title = buf;
    GetWindowRect(hwnd, &info.rect);
    GetClientRect(hwnd, &info.client);
    info.style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    info.exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    // GA_PARENT never yields the owner, unlike GetParent, so parent and owner stay separate facts.
    info.parent = GetAncestor(hwnd, GA_PARENT);
    info.owner = GetWindow(hwnd, GW_OWNER);
    info.visible = IsWindowVisible(hwnd);
    info.layered = (info.exStyle & WS_EX_LAYERED) != 0;
    if (info.layered) {
        COLORREF key = 0;
        BYTE alpha = 255;
        DWORD flags = 0;
        // The call fails for a window drawn with UpdateLayeredWindow; alpha and hasAlpha then keep
        // their defaults.
        if (GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags) && (flags & LWA_ALPHA)) {
            info.alpha = alpha;
            info.hasAlpha = true;
        }
    }
    return info;
}

namespace {

// Carries the filter and the result list through the single parameter of EnumWindows; a pid of 0
// accepts windows of every process.
struct EnumState {
    DWORD pid;
    std::vector<WindowInfo>* out;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
    auto* state = reinterpret_cast<EnumState*>(param);
    WindowInfo info = Describe(hwnd);
    if (state->pid == 0 || info.pid == state->pid) state->out->push_back(info);
    return TRUE;
}

}  // namespace

// The list runs from the top of the window order to the bottom and includes hidden windows.
// Message-only windows, such as the marker window, are not in it.
std::vector<WindowInfo> TopLevelWindows(DWORD pid) {
    std::vector<WindowInfo> out;
    EnumState state{pid, &out};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
    return out;
}

std::vector<WindowInfo> ChildWindows(HWND parent) {
    std::vector<WindowInfo> out;
    // Walks the direct children only, topmost first; grandchildren need another call.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        out.push_back(Describe(child));
    return out;
}

// Returns the topmost match, visible or not. An empty title matches any title.
std::optional<WindowInfo> FindTopLevel(const std::wstring& className, const std::wstring& title, DWORD pid) {
    for (const WindowInfo& w : TopLevelWindows(pid)) {
        if (w.className == className && (title.empty() || w.title == title)) return w;
    }
    return std::nullopt;
}

void SetCursorAndSettle(int x, int y) {
    // A warp of the X pointer can be followed by a late motion event from before it,
    // which puts the cursor back: set it until it stays where it was put.
    int steady = 0;
    // Three matching readings in a row count as settled, and one that differs starts the count
    // again. After 30 rounds, at least 150 ms, it gives up without telling the caller.
    for (int i = 0; i < 30 && steady < 3; ++i) {
        POINT now{};
        GetCursorPos(&now);
        if (now.x == x && now.y == y) {
            ++steady;
        } else {
            steady = 0;
            SetCursorPos(x, y);
        }
        Sleep(5);
    }
}

void MoveCursorToClient(HWND hwnd, int x, int y) {
    POINT pt{x, y};
    ClientToScreen(hwnd, &pt);
    SetCursorAndSettle(pt.x, pt.y);
}

// The real cursor is moved too, so a handler that asks for the cursor position gets the same point
// as the message carries. The messages are only posted, so the click may not be handled yet on
// return.
void ClickClient(HWND hwnd, int x, int y, bool right) {
    MoveCursorToClient(hwnd, x, y);
    const LPARAM point = MAKELPARAM(x, y);
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, point);
    PostMessageW(hwnd, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, point);
    PostMessageW(hwnd, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, point);
}

// Unlike ClickClient, this returns after the window has handled the click. The chain stops at the
// first unanswered message, so the release is not sent when the press failed.
bool SendClickClient(HWND hwnd, int x, int y) {
    MoveCursorToClient(hwnd, x, y);
    const LPARAM point = MAKELPARAM(x, y);
    return SendAndWait(hwnd, WM_MOUSEMOVE, 0, point) && SendAndWait(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, point) &&
           SendAndWait(hwnd, WM_LBUTTONUP, 0, point);
}

void PressKey(HWND hwnd, WPARAM key) {
    PostMessageW(hwnd, WM_KEYDOWN, key, 1);
    PostMessageW(hwnd, WM_CHAR, key, 1);
    // The top two bits mark a key that was down before and is now released, and the low part is a
    // repeat count of 1.
    PostMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
}

void ClickScreen(int x, int y, bool right) {
    SetCursorAndSettle(x, y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    // The input goes to whatever window lies at that point of the screen. Passing both events in
    // one call keeps other input from getting between press and release.
    SendInput(2, input, sizeof(INPUT));
}

// Drags with fixed pauses and does not check what took the press; DragWindowByMoveLoop waits for
// the window's own state instead.
void DragScreen(int fromX, int fromY, int toX, int toY, int steps) {
    auto button = [](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
    };
    SetCursorAndSettle(fromX, fromY);
    Sleep(30);
    button(MOUSEEVENTF_LEFTDOWN);
    Sleep(100);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: from 0 to
        // 100 in 3 steps the positions are 33, 66 and 100.
        SetCursorAndSettle(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        // The distance stays zero: the cursor is already in place, and this adds a move event to
        // the input without shifting it.
        button(MOUSEEVENTF_MOVE);
        Sleep(40);
    }
    button(MOUSEEVENTF_LEFTUP);
    Sleep(100);
}

namespace {

bool InMoveSizeLoop(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // The flag belongs to the whole thread, so a move of another window of the same thread also
    // counts.
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && (info.flags & GUI_INMOVESIZE);
}

}  // namespace

void RaiseOnScreen(HWND window) {
    // A move to the top that changes nothing in the window order is skipped: go through the
    // topmost band, whose every change restacks the window on the screen.
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, flags);
    // The window ends up above the other ordinary windows; one that was topmost before loses that
    // state.
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
}

// Drags a window that enters the system's move loop when pressed. It fails if the window never
// comes under the start point, the loop does not begin, or the loop does not end after the
// release.
bool DragWindowByMoveLoop(HWND window, int fromX, int fromY, int toX, int toY, int steps) {
    auto button = [](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
    };
    // The press goes to whatever lies under the cursor: a window still on its way there,
    // or one over it, would take it.
    const POINT from{fromX, fromY};
    const bool under = WaitFor([&] {
        const HWND hit = WindowFromPoint(from);
        return hit == window || IsChild(window, hit);
    });
    if (!under) return false;
    SetCursorAndSettle(fromX, fromY);
    button(MOUSEEVENTF_LEFTDOWN);
    // The loop takes its starting point from the cursor when it begins.
    const bool started = WaitFor([&] { return InMoveSizeLoop(window); }, 10000, 5);
    // Without a running loop the moves are skipped, but the release below is still sent, so the
    // button does not stay down for later input.
    for (int i = 1; started && i <= steps; ++i) {
        SetCursorAndSettle(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        button(MOUSEEVENTF_MOVE);
    }
    button(MOUSEEVENTF_LEFTUP);
    // Waiting for the loop to end lets the caller read the window's final position.
    return started && WaitFor([&] { return !InMoveSizeLoop(window); }, 5000, 5);
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

// Reads what the screen shows at that point, so a window lying over this one gives its own colour.
COLORREF ClientPixel(HWND hwnd, int x, int y) {
    POINT pt{x, y};
    ClientToScreen(hwnd, &pt);
    return ScreenPixel(pt.x, pt.y);
}

void SetLogPixels(int logPixels) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    DWORD value = static_cast<DWORD>(logPixels);
    // Only the stored value changes, and open windows are not notified. A value of 96 means 100
    // percent scaling, 144 means 150.
    RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

Program::~Program() { Kill(); }

bool Program::Start() {
    // Windows the test process made itself (in-process pages, pop-ups) must not lie over
    // the program's on screen, where the tests read its pixels.
    for (const WindowInfo& w : TopLevelWindows(GetCurrentProcessId()))
        if (w.visible) ShowWindow(w.hwnd, SW_HIDE);
    const std::wstring exe = ExeDir() + L"\\Pavolet.exe";
    // In the prefix's own temporary folder: test runs in two prefixes share the build folder
    // and can be handed the same process id.
    wchar_t temp[MAX_PATH] = {};
    const DWORD tempLength = GetTempPathW(MAX_PATH, temp);
    // GetTempPathW returns the needed size when the buffer is too small, hence the upper bound.
    // Its path ends in a backslash, so the fallback gets one as well.
    const std::wstring folder = tempLength > 0 && tempLength < MAX_PATH ? std::wstring(temp, tempLength) : ExeDir() + L"\\";
    outputPath_ = folder + L"pavolet-output-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // The handle must be inheritable to serve as the child's output. Sharing lets Output read the
    // file while the program still runs, and CREATE_ALWAYS drops the text of an earlier start,
    // which used the same name.
    HANDLE output = CreateFileW(outputPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + exe + L"\"";
    // Right after the previous run was killed, a start can fail once: try again.
    BOOL ok = FALSE;
    for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
        if (attempt > 0) Sleep(200);
        // CreateProcessW may write into the command line, so it gets the string's own buffer and
        // not a literal.
        ok = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, ExeDir().c_str(),
                            &startup, &info);
        if (!ok) fprintf(stderr, "[pvtest] starting Pavolet.exe failed (error %lu)\n", GetLastError());
    }
    // The child has inherited its own copy of the handle, so this one is no longer needed.
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
    if (!ok) return false;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    return true;
}

HWND Program::WaitForMainWindow(int timeoutMs) {
    WaitFor(
        [&] {
            auto w = FindTopLevel(L"PAVOLET", L"Pavolet", pid_);
            // Set anew at each poll, so after a timeout main_ is null and not a stale handle.
            main_ = w ? w->hwnd : nullptr;
            return main_ != nullptr;
        },
        timeoutMs);
    return main_;
}

// Each stage gets the full timeout, so the call can take up to three times as long. Once the main
// window is known, it must be layered and reach an alpha of 255, or the wait fails.
bool Program::WaitForIdle(int timeoutMs) {
    if (!process_ || WaitForInputIdle(process_, timeoutMs) != 0) return false;
    if (!main_) return true;
    const bool fadedIn = WaitFor(
        [&] {
            const WindowInfo w = Describe(main_);
            return w.hasAlpha && w.alpha == 255;
        },
        timeoutMs);
    return fadedIn && Flush(main_, timeoutMs);
}

// An empty result means not started or still running, which keeps it apart from an exit code of 0.
// A program ended by Kill would report 99.
std::optional<DWORD> Program::WaitForExit(int timeoutMs) {
    if (!process_) return std::nullopt;
    if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

bool Program::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

void Program::Kill() {
    if (!process_) return;
    if (Running()) {
        TerminateProcess(process_, 99);
        // Termination is only requested by the call above; waiting lets the process really end
        // before its files are deleted or a new one starts.
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
    // Clearing the handle makes a second Kill, such as the one from the destructor, do nothing.
    process_ = nullptr;
}

std::string Program::Output() const { return ReadBytes(outputPath_); }

namespace {

void KillProcessesNamed(const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is filled in first.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, name) != 0) continue;
        // SYNCHRONIZE is needed for the wait below. A process that cannot be opened is passed
        // over.
        if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
            TerminateProcess(p, 99);
            WaitForSingleObject(p, 5000);
            CloseHandle(p);
        }
    }
    CloseHandle(snapshot);
}

}  // namespace

// Goes by executable name, so it also ends processes that no Program or DesktopShell object holds.
void KillAllPavolet() {
    KillProcessesNamed(L"Pavolet.exe");
    KillProcessesNamed(L"desktop_shell.exe");
}

DesktopShell::~DesktopShell() { Stop(); }

bool DesktopShell::Start(bool iconsHidden) {
    const std::wstring exe = ExeDir() + L"\\desktop_shell.exe";
    std::wstring commandLine = L"\"" + exe + L"\"" + (iconsHidden ? L" --hidden-icons" : L"");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, ExeDir().c_str(),
                        &startup, &info))
        return false;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    // The list view is the last window desktop_shell.exe creates, so finding it means that the
    // whole chain exists.
    return WaitFor([&] { return ListView() != nullptr; }, 10000);
}

HWND DesktopShell::ListView() const {
    // Searching by process id keeps the system's own Progman window out.
    auto progmanWindow = FindTopLevel(L"Progman", {}, pid_);
    HWND progman = progmanWindow ? progmanWindow->hwnd : nullptr;
    HWND view = progman ? FindWindowExW(progman, nullptr, L"SHELLDLL_DefView", nullptr) : nullptr;
    return view ? FindWindowExW(view, nullptr, L"SysListView32", nullptr) : nullptr;
}

void DesktopShell::SetIconsVisible(bool visible) {
    if (HWND list = ListView()) ShowWindow(list, visible ? SW_SHOW : SW_HIDE);
}

void DesktopShell::Stop() {
    if (!process_) return;
    if (auto progman = FindTopLevel(L"Progman", {}, pid_)) PostMessageW(progman->hwnd, WM_CLOSE, 0, 0);
    // The posted WM_CLOSE lets the shell leave its message loop by itself; it is terminated only
    // if it has not ended within 3 seconds.
    if (WaitForSingleObject(process_, 3000) != WAIT_OBJECT_0) TerminateProcess(process_, 0);
    WaitForSingleObject(process_, 3000);
    CloseHandle(process_);
    process_ = nullptr;
}

// Joins the texts of the box's static controls without a separator; a control without text, such
// as an icon, adds nothing.
std::wstring MessageBoxText(HWND box) {
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[64] = {};
        GetClassNameW(child, cls, 64);
        if (_wcsicmp(cls, L"Static") != 0) continue;
        wchar_t buf[1024] = {};
        GetWindowTextW(child, buf, 1024);
        if (buf[0]) text += buf;
    }
    return text;
}

int CloseMessageBoxes(DWORD pid, const std::wstring& text) {
    int closed = 0;
    for (const WindowInfo& w : TopLevelWindows(pid)) {
        if (w.className != L"#32770" || !w.visible) continue;
        if (!text.empty() && MessageBoxText(w.hwnd).find(text) == std::wstring::npos) continue;
        // Acts like a press of the OK button. It is posted, so the result counts boxes asked to
        // close, and they may still be open on return.
        PostMessageW(w.hwnd, WM_COMMAND, IDOK, 0);
        ++closed;
    }
    return closed;
}

int CloseOwnNotices(const std::wstring& start) {
    int closed = 0;
    for (const WindowInfo& w : TopLevelWindows(GetCurrentProcessId())) {
        // "#32770" is the system's dialog class. The title must begin with the given text: "Err"
        // matches "Error 5" but not "An Error".
        if (w.className != L"#32770" || w.title.rfind(start, 0) != 0) continue;
        // A window can be destroyed only by the thread that created it, so call this from the
        // thread that owns the notices.
        DestroyWindow(w.hwnd);
        ++closed;
    }
    return closed;
}

}  // namespace pvtest
