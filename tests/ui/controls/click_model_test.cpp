#include <gtest/gtest.h>

#include "support/harness/harness.h"
#include "support/window_test_util.h"
#include "ui/controls/click_model.h"
#include "ui/windows/screen_mask.h"

namespace {

TEST(ClickModel, HitTestMaskButtonActsOnlyInsideTheButtonOfTheMask) {
    HWND mask = uitest::MakeTestWindow(400, 300, WS_POPUP);
    SetWindowPos(mask, nullptr, 1300, 600, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    gScreenMask = mask;
    struct Case {
        POINT client;
        int calls;
    } cases[] = {
        {{100, 50}, 1},   // left and top edges belong to the button
        {{239, 89}, 1},   // the last pixel of 140 x 40
        {{240, 60}, 0},   // right edge excluded
        {{150, 90}, 0},   // bottom edge excluded
        {{99, 60}, 0},
    };
    for (const Case& k : cases) {
        POINT screen = k.client;
        ClientToScreen(mask, &screen);
        int calls = 0;
        for (int attempt = 0; attempt < 5; ++attempt) {  // the cursor is shared with the whole display
            calls = 0;
            pvtest::SetCursorAndSettle(screen.x, screen.y);
            EXPECT_EQ(HitTestMaskButton(100, 50, 0, 0, [&] { ++calls; }), -1);
            POINT now{};
            GetCursorPos(&now);
            if (now.x == screen.x && now.y == screen.y) break;
        }
        EXPECT_EQ(calls, k.calls) << k.client.x << "," << k.client.y;
    }

    gScreenMask = nullptr;  // no mask open: nothing to hit
    int calls = 0;
    EXPECT_EQ(HitTestMaskButton(0, 0, 0, 0, [&] { ++calls; }), -1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(HitTestMaskButton(0, 0, 0, 0, nullptr), -1);
    DestroyWindow(mask);
    pvtest::SetCursorAndSettle(5, 5);
}

}  // namespace
