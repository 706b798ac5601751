#include "script/script_file_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script/script_hooks.h"
#include "script/script_test_util.h"
#include "support/open_dialog_driver.h"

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

}  // namespace
