// The loopback server's winsock2.h must come before windows.h.
#include "support/loopback_server.h"

#include "script/script_file_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <string>
#include <utility>
#include <vector>

#include "script/script_hooks.h"
#include "script/script_panels.h"
#include "script/script_test_util.h"
#include "script/script_timers.h"
#include "support/open_dialog_driver.h"
#include "ui/windows/page_transitions.h"

namespace {

using scripttest::Eval;

std::vector<std::pair<std::wstring, std::wstring>> gTips;

int RecordTip(HWND, const wchar_t* title, const wchar_t* text) {
    gTips.emplace_back(title, text);
    return 0;
}

class ScriptFileDialog : public scripttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        installed_ = std::exchange(gScriptHostHooks.showTipPanel, RecordTip);
        gTips.clear();
    }
    void TearDown() override { gScriptHostHooks.showTipPanel = installed_; }

    static std::wstring ScriptPath(const std::string& name, const std::wstring& text) {
        const std::string path = scripttest::WriteScript(name, text);
        return std::wstring(path.begin(), path.end());
    }
    decltype(ScriptHostHooks::showTipPanel) installed_ = nullptr;
};

TEST_F(ScriptFileDialog, TheChosenScriptRunsAndAFailureShowsItsText) {
    {
        pvtest::DialogDriver driver(ScriptPath("from-dialog.js", L"var fromDialog = 'ran';"));
        RunScriptFromFileDialog();
        driver.Join();
        // The main window owns the dialog and waits, disabled, while it is up.
        EXPECT_EQ(driver.owner_, scripttest::MainWindow());
        EXPECT_FALSE(driver.ownerEnabled_);
        EXPECT_EQ(driver.firstFilter_.rfind(L"js", 0), 0u);
    }
    EXPECT_EQ(Eval(L"fromDialog"), L"ran");
    EXPECT_TRUE(gTips.empty());

    {
        pvtest::DialogDriver driver(ScriptPath("failing.js", L"throw new Error('the script broke');"));
        RunScriptFromFileDialog();
    }
    ASSERT_EQ(gTips.size(), 1u);
    EXPECT_EQ(gTips[0].first, L"扩展");
    EXPECT_NE(gTips[0].second.find(L"Error: the script broke"), std::wstring::npos);

    // Cancelled: nothing runs, nothing shows.
    {
        pvtest::DialogDriver driver(L"");
        RunScriptFromFileDialog();
    }
    EXPECT_EQ(gTips.size(), 1u);
}

// What a user's script does once picked: a window of its own drawn on, a page of the
// main window switched to, and from a timer a fetch whose answer it reports back.
TEST_F(ScriptFileDialog, APickedScriptDrawsAddsAPageAndReportsAFetchFromItsTimer) {
    pvtest::LoopbackServer server(pvtest::HttpReply("200 OK", "pong"), 1);
    const std::wstring script =
        L"var own = gdi.Window(); own.setBorderless(); own.rect = new gdi.Rect(1300, 600, 1500, 700); own.show(4);"
        L"var page = { name: 'PickedPage', animation: 1,"
        L"  onPaint: function (w, g) { return g.fillRect(0, 0, 4000, 4000, 0x00FF00, 0); } };"
        L"pavolet.regPanel(page); pavolet.switchPanel('PickedPage');"
        L"var fetcher = setTimer(function () {"
        L"  killTimer(fetcher);"
        L"  var xhr = new gdi.XMLHttpRequest(); xhr.proxy = '" + server.Proxy() + L"';"
        L"  xhr.open('GET', 'example.test', '/ping', false); xhr.send();"
        L"  popup(xhr.getResponseText(), 'fetched');"
        L"}, 10);";
    {
        pvtest::DialogDriver driver(ScriptPath("picked.js", script));
        RunScriptFromFileDialog();
    }
    HWND own = reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::stol(Eval(L"own.handle()"))));
    HWND main = scripttest::MainWindow();
    const auto pump = [] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    };
    // The report arrives through the tip panel.
    ASSERT_TRUE(pvtest::WaitFor([&] {
        pump();
        return !gTips.empty();
    }));
    EXPECT_EQ(gTips[0].first, L"fetched");
    EXPECT_EQ(gTips[0].second, L"pong");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].rfind("GET http://example.test:80/ping ", 0), 0u);
    // The page is the script's, painted on the main window.
    EXPECT_STREQ(gCurrentPage, L"PickedPage");
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
    EXPECT_TRUE(pvtest::WaitFor([&] {
        pump();
        return pvtest::ClientPixel(main, 600, 400) == RGB(0, 255, 0);
    }));
    // Its own window is shown where it asked and takes its drawing.
    EXPECT_TRUE(IsWindowVisible(own));
    EXPECT_TRUE(pvtest::WaitFor([&] {
        pump();
        Eval(L"own.createGraphics().fillRect(0, 0, 200, 100, 0xFF0000, 0)");
        return pvtest::ClientPixel(own, 100, 50) == RGB(0, 0, 255);
    }));
    EXPECT_TRUE(gScriptTimers.empty());

    DestroyWindow(own);
    for (JsValueRef panel : gScriptPanels) gJsrt.JsRelease(panel, nullptr);
    gScriptPanels.clear();
    pv::SwitchPage(pv::kPageInit);
}

}  // namespace
