// Round after round of what animates most, in the program's own windows: a page
// transition of the main window, the tip panel easing in and closing, and a sticky
// note fading in and out and painted. The process's GDI and USER objects and its
// handles must end where they began. Where the system does not count them, the test
// counts them itself: handles and GDI objects by probing their tables, USER objects as
// the process's windows. CI runs a few rounds; scripts/soak runs 2,000
// (PAVOLET_SOAK_ROUNDS).

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>

#include "pages/in_process_main_window.h"
#include "shell/main_window.h"
#include "shell/pages/about_page.h"
#include "shell/pages/init_page.h"
#include "shell/pages/tip_panel.h"
#include "ui/dpi_scale.h"
#include "ui/util/windows_version.h"
#include "widgets/notes/note_file.h"
#include "widgets/notes/note_window.h"

namespace {

struct Counts {
    DWORD gdi = 0;
    DWORD user = 0;
    DWORD handles = 0;
};

// Kernel handles by probing each handle value, where the system's own count reads 0.
DWORD ProbedHandleCount() {
    DWORD open = 0;
    DWORD flags = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4)
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++open;
    return open;
}

// GDI objects by probing each slot of the handle table, where the system's own count
// reads 0: this Wine takes a handle given by its slot alone. Stock objects are counted
// too; they do not change.
DWORD ProbedGdiObjectCount() {
    DWORD objects = 0;
    for (ULONG_PTR slot = 1; slot < 0x10000; ++slot)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot))) ++objects;
    return objects;
}

// Whether the probe sees objects come and go: three brushes made and deleted.
bool GdiProbeWorks() {
    const DWORD before = ProbedGdiObjectCount();
    HBRUSH made[3];
    for (HBRUSH& b : made) b = CreateSolidBrush(RGB(1, 2, 3));
    const DWORD during = ProbedGdiObjectCount();
    for (HBRUSH b : made) DeleteObject(b);
    return during == before + 3 && ProbedGdiObjectCount() == before;
}

bool OfThisProcess(HWND hwnd) {
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    return owner == GetCurrentProcessId();
}

// The process's windows, where the system reports no USER object count: every
// top-level window and its children, and the message-only windows.
DWORD ProcessWindowCount() {
    DWORD windows = 0;
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            if (!OfThisProcess(hwnd)) return TRUE;
            ++*reinterpret_cast<DWORD*>(param);
            EnumChildWindows(
                hwnd, [](HWND, LPARAM p) -> BOOL { return ++*reinterpret_cast<DWORD*>(p), TRUE; }, param);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND hwnd = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); hwnd;
         hwnd = FindWindowExW(HWND_MESSAGE, hwnd, nullptr, nullptr))
        if (OfThisProcess(hwnd)) ++windows;
    return windows;
}

Counts CountsNow() {
    Counts c;
    c.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    c.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    if (!GetProcessHandleCount(GetCurrentProcess(), &c.handles)) c.handles = 0;
    return c;
}

int Rounds() {
    const char* asked = std::getenv("PAVOLET_SOAK_ROUNDS");
    const int rounds = asked ? std::atoi(asked) : 0;
    return rounds > 0 ? rounds : 12;
}

// Dispatches what is queued for this thread, so that counts are taken with nothing pending.
void DrainMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void PaintNow(HWND hwnd) { RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

HWND NoteOfSlot(int slot) {
    struct Search {
        int slot;
        HWND found;
    } search{slot, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            wchar_t cls[64] = {};
            GetClassNameW(hwnd, cls, 64);
            if (wcscmp(cls, kStickyNoteClass) != 0 || StickyNoteSlotOf(hwnd) != s->slot) return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void OneRound(HWND main, HWND note, int round) {
    // The page transition, until it has recorded the new page.
    const wchar_t* page = round % 2 ? pv::kPageAbout : pv::kPageInit;
    pv::SwitchPage(page);
    InvalidateRect(main, nullptr, TRUE);
    ASSERT_TRUE(pagetest::PumpUntil([page] { return gPreviousPage == page; })) << "round " << round;

    // The tip eases in over twenty paints, then closes to the page before it.
    ShowTipPanel(main, L"提示", L"当前正在使用较旧的版本.");
    for (int frame = 0; frame < 21; ++frame) PaintNow(main);
    CloseTipPanel();
    PaintNow(main);

    // The note fades in and out step by step and is painted at each end.
    for (int step = 0; step < 31; ++step) SendMessageW(note, WM_TIMER, kNoteTimerFadeIn, 0);
    PaintNow(note);
    for (int step = 0; step < 31; ++step) SendMessageW(note, WM_TIMER, kNoteTimerFadeOut, 0);
    PaintNow(note);
}

TEST(Soak, ObjectAndHandleCountsComeBackAfterEveryRound) {
    RegisterInitPage();
    RegisterTipPanel();
    RegisterAboutPage();
    HWND main = pagetest::ShowMainWindowOn(pv::kPageInit);
    const HWND savedMain = gMainWindow;
    gMainWindow = main;
    gDpiScale = 1.0;
    gLegacyWindows = 1;  // a top-level note: no desktop icon layer needed
    gInstance = GetModuleHandleW(nullptr);
    std::filesystem::create_directories(gDataPaths.componentsDir);
    std::filesystem::remove(StickyNotesFilePath());
    gStickyNotes.assign(kStickyNoteTableSize, StickyNoteRecord{});
    ASSERT_EQ(CreateNewStickyNoteOfKind(300, 300, 240, 120, nullptr, L"NULL", L"NULL"), 1);
    HWND note = NoteOfSlot(1);
    ASSERT_NE(note, nullptr);

    // One round first: caches, fonts and the transition's thread are made once.
    OneRound(main, note, 0);
    DrainMessages();
    const Counts before = CountsNow();
    const bool probeGdi = before.gdi == 0 && GdiProbeWorks();
    const DWORD probedBefore = ProbedHandleCount(), windowsBefore = ProcessWindowCount();
    const DWORD gdiProbedBefore = probeGdi ? ProbedGdiObjectCount() : 0;
    const int rounds = Rounds();
    // A long run shows its counts on the way, eight times: a leak climbs, noise does not.
    const int every = rounds >= 100 ? rounds / 8 : 0;
    for (int round = 1; round <= rounds; ++round) {
        OneRound(main, note, round);
        if (HasFatalFailure()) break;
        if (every && round % every == 0 && round < rounds)
            std::printf("soak: after %d rounds: probed handles %lu, windows %lu, probed GDI objects %lu\n", round,
                        ProbedHandleCount(), ProcessWindowCount(), probeGdi ? ProbedGdiObjectCount() : 0);
    }
    DrainMessages();
    const Counts after = CountsNow();
    const DWORD probedAfter = ProbedHandleCount(), windowsAfter = ProcessWindowCount();
    const DWORD gdiProbedAfter = probeGdi ? ProbedGdiObjectCount() : 0;

    std::printf("soak: %d rounds; GDI %lu -> %lu, USER %lu -> %lu, handles %lu -> %lu\n", rounds, before.gdi,
                after.gdi, before.user, after.user, before.handles, after.handles);
    // A few objects may come and go with the moment the counts are taken; a leak
    // grows with the rounds.
    constexpr DWORD kMargin = 4;
    const struct {
        const char* name;
        DWORD before, after;
    } counts[] = {{"GDI objects", before.gdi, after.gdi},
                  {"USER objects", before.user, after.user},
                  {"handles", before.handles, after.handles}};
    for (const auto& c : counts) {
        if (c.before == 0 && c.after == 0) {
            std::printf("soak: this system reports no count of %s; it is not checked as such\n", c.name);
            continue;
        }
        EXPECT_LE(c.after, c.before + kMargin) << c.name;
    }
    // What can be counted whatever the system reports: open handles and windows, and
    // GDI objects where the handle table can be probed.
    std::printf("soak: probed handles %lu -> %lu, windows %lu -> %lu\n", probedBefore, probedAfter, windowsBefore,
                windowsAfter);
    EXPECT_LE(probedAfter, probedBefore + kMargin) << "probed handles";
    EXPECT_EQ(windowsAfter, windowsBefore) << "windows";
    if (probeGdi) {
        std::printf("soak: probed GDI objects %lu -> %lu\n", gdiProbedBefore, gdiProbedAfter);
        EXPECT_LE(gdiProbedAfter, gdiProbedBefore + kMargin) << "probed GDI objects";
    } else if (before.gdi == 0) {
        std::printf("soak: GDI objects cannot be probed here either\n");
    }

    DestroyWindow(note);
    // The stored note would come back in the next test's restore, with no icon layer to hold it.
    std::filesystem::remove(StickyNotesFilePath());
    gStickyNotes.assign(kStickyNoteTableSize, StickyNoteRecord{});
    gLegacyWindows = 0;
    gMainWindow = savedMain;
    gCurrentPage = gPreviousPage = pv::kPageInit;
    pagetest::HideMainWindow();
}

}  // namespace
