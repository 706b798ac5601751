#include <gtest/gtest.h>

#include "ui/windows/modal_loop.h"
#include "support/window_test_util.h"

namespace {

bool gDone = false;
constexpr UINT kMsgFinish = WM_APP + 1;   // sets the done flag
constexpr UINT kMsgDestroy = WM_APP + 2;  // destroys the window without the flag
constexpr UINT kMsgQuit = WM_APP + 3;     // someone else asks the thread to quit

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kMsgFinish: pv::EndModalLoop(gDone); return 0;
    case kMsgDestroy: DestroyWindow(hwnd); return 0;
    case kMsgQuit: PostQuitMessage(7); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

HWND MakePopup() {
    HWND hwnd = uitest::MakeTestWindow(50, 50);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PopupProc));
    return hwnd;
}

struct Case {
    UINT message;
    pv::ModalEnd end;
    bool quitReposted;
};

TEST(ModalLoop, EndsOnItsFlagOnDestructionOrOnAForeignQuitAndFreesTheOwner) {
    const Case cases[] = {
        {kMsgFinish, pv::ModalEnd::kDone, false},
        {kMsgDestroy, pv::ModalEnd::kWindowGone, false},
        {kMsgQuit, pv::ModalEnd::kQuit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        gDone = false;
        HWND owner = uitest::MakeTestWindow(100, 100);
        HWND popup = MakePopup();
        BOOL ownerEnabledInside = TRUE;
        pv::ModalEnd end{};
        {
            pv::ModalOwner modal(owner);
            ownerEnabledInside = IsWindowEnabled(owner);
            PostMessageW(popup, c.message, 0, 0);
            end = pv::RunModalLoop(popup, gDone);
        }
        EXPECT_FALSE(ownerEnabledInside);
        EXPECT_EQ(end, c.end);
        EXPECT_TRUE(IsWindowEnabled(owner));
        MSG msg{};
        const bool quit = PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        EXPECT_EQ(quit, c.quitReposted);
        if (quit) {
            EXPECT_EQ(msg.wParam, 7u);
        }
        if (IsWindow(popup)) DestroyWindow(popup);
        DestroyWindow(owner);
    }
}

TEST(ModalLoop, AFlagSetInsideACrossThreadSendStillEndsTheLoop) {
    gDone = false;
    HWND popup = MakePopup();
    // A message sent from another thread is handled inside GetMessageW, which only
    // returns for a posted message: the wake-up is what ends the loop here.
    HANDLE thread = CreateThread(
        nullptr, 0,
        // The send is taken only once this thread waits for messages: inside the loop.
        [](void* p) -> DWORD {
            SendMessageW(static_cast<HWND>(p), kMsgFinish, 0, 0);
            return 0;
        },
        popup, 0, nullptr);
    EXPECT_EQ(pv::RunModalLoop(popup, gDone), pv::ModalEnd::kDone);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    DestroyWindow(popup);
}

}  // namespace
