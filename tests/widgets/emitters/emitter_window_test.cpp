/*
 * Opens real emitter windows through the launch router and watches them until they destroy
 * themselves. Launch sends a command along with the caller window, Emitters finds what opened by
 * class and title, and PumpUntil keeps messages running while a condition is awaited. The fixture
 * places the caller and the cursor first, since the expected box depends on both, and afterwards
 * removes leftover windows and the global launch handlers.
 */
#include "widgets/emitters/emitter_window.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shell/launch_router.h"
#include "ui/app_window.h"
#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/windows/message_pump.h"
#include "widgets/notes/note_actions.h"

namespace {

// Each search resumes after the window just found. The handles are gathered before any is used, so
// TearDown can destroy them without breaking the walk.
std::vector<HWND> Emitters() {
    std::vector<HWND> found;
    for (HWND w = FindWindowExW(nullptr, nullptr, kEmitterClass, kEmitterTitle); w;
         w = FindWindowExW(nullptr, w, kEmitterClass, kEmitterTitle))
        found.push_back(w);
    return found;
}

bool PumpUntil(const std::function<bool()>& done) { return uitest::PumpUntil(done, 8000); }

BYTE AlphaOf(HWND hwnd) { return uitest::LayeredOf(hwnd).alpha; }

class EmitterWindowTest : public testing::Test {
protected:
    void SetUp() override {
        gInstance = GetModuleHandleW(nullptr);
        ConnectStickyNoteActions();
        caller = uitest::MakeTestWindow(200, 100);
        pvtest::SetCursorAndSettle(700, 500);
    }
    void TearDown() override {
        for (HWND w : Emitters()) DestroyWindow(w);
        DestroyWindow(caller);
        gLaunchHandlers = {};
    }
    void Launch(const wchar_t* command) {
        LaunchRequest request{command, caller};
        RunLaunchCommand(request);
    }
    HWND caller = nullptr;
};

TEST_F(EmitterWindowTest, ALaunchStringOpensATopmostLayeredEmitterInTheRoutersBoxThatFadesAndGoes) {
    Launch(L"Pavolet.emitter:Love");
    const std::vector<HWND> opened = Emitters();
    ASSERT_EQ(opened.size(), 1u);
    HWND emitter = opened[0];
    const pvtest::WindowInfo w = pvtest::Describe(emitter);
    // The caller is 100 high: a 160 x 160 box whose corner is the cursor less 80.
    EXPECT_EQ(w.rect.left, 620);
    EXPECT_EQ(w.rect.top, 420);
    EXPECT_EQ(w.rect.right - w.rect.left, 160);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 160);
    EXPECT_TRUE(w.visible);
    // WS_CAPTION is two bits, border and dialog frame; zero means that neither is set.
    EXPECT_EQ(w.style & WS_CAPTION, 0);
    EXPECT_NE(w.exStyle & WS_EX_TOOLWINDOW, 0);
    EXPECT_NE(w.exStyle & WS_EX_LAYERED, 0);
    EXPECT_NE(w.exStyle & WS_EX_TOPMOST, 0);
    const uitest::LayeredAttributes layered = uitest::LayeredOf(emitter);
    // Black is the key colour, so the black around the particles in a frame is not shown on
    // screen.
    EXPECT_EQ(layered.key, RGB(0, 0, 0));
    EXPECT_EQ(layered.flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
    EXPECT_EQ(gEmitterReady, 1);

    std::set<int> alphas;
    ASSERT_TRUE(PumpUntil([&] {
        // Tested before the alpha is read, as a destroyed window has none; the window's end is
        // also what stops the pump.
        if (!IsWindow(emitter)) return true;
        alphas.insert(AlphaOf(emitter));
        return false;
    }));
    for (int a : alphas) EXPECT_TRUE(a == 255 || (a >= 156 && a <= 246 && a % 10 == 6)) << a;
    EXPECT_GT(alphas.size(), 1u);  // it faded before it went
}

TEST_F(EmitterWindowTest, TwoAtOnceEachLiveTheirOwnWholeLife) {
    Launch(L"Pavolet.emitter:Bubbles");
    ASSERT_EQ(Emitters().size(), 1u);
    HWND first = Emitters()[0];
    // The second opens while the first fades: its own growth has a hundred ticks to go
    // when the first, at most nine ticks from its end, is gone.
    ASSERT_TRUE(PumpUntil([&] { return AlphaOf(first) < 255; }));
    Launch(L"Pavolet.emitter:Bubbles");
    ASSERT_EQ(Emitters().size(), 2u);
    // The search follows z-order, not order of creation, so the second window is told apart by not
    // being the first.
    HWND second = Emitters()[0] == first ? Emitters()[1] : Emitters()[0];
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(first); }));
    ASSERT_TRUE(IsWindow(second));
    EXPECT_EQ(AlphaOf(second), 255);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(second); }));
}

}  // namespace
