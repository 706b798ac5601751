/*
 * Runs small scripts against the global pavolet object and the popup, log and load functions, and
 * checks both the script results and the program state behind them. Eval returns a script's result
 * as text, while RunOk runs statements for their effect. Page names, mouse state and title offset
 * are program globals that outlive a test, so the tests that change them set them back at the end.
 * Several tests force a garbage collection to prove that texts taken from a script no longer
 * depend on the script engine's memory.
 */
#include "script/app_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "script/script_hooks.h"
#include "script/script_test_util.h"
#include "shell/title_bar.h"
#include "support/harness/harness.h"
#include "ui/controls/click_model.h"
#include "ui/windows/page_transitions.h"

namespace {

using scripttest::Eval;
using scripttest::RunOk;

using ApplicationObject = scripttest::ScriptTest;

TEST_F(ApplicationObject, MembersInTheirOrder) {
    // The order of the keys is part of what is checked, so adding, removing or moving an
    // enumerable member changes this text.
    EXPECT_EQ(Eval(L"Object.keys(pavolet).join()"),
              L"gwin,version,ver,NEXTHOOK,popup,addEventListener,removeEventListener,switchPanel,navigate,"
              L"navigateTo,regPanel,registerPanel,unregPanel,uregPanel,unregisterPanel,panelId,isHovered,"
              L"isClicked,titlebarSize");
    // Here pv gives the same value as pavolet, under the shorter member name.
    EXPECT_EQ(Eval(L"pavolet.version + '|' + pv.ver + '|' + pavolet.NEXTHOOK"),
              L"v1.0.1 - Total Build 1017|v1.0.1 - Total Build 1017|-114514");
    // The data members are read-only, in strict code too.
    EXPECT_EQ(Eval(L"pavolet.version = 'x', pavolet.NEXTHOOK = 0, pavolet.version + pavolet.NEXTHOOK"),
              L"v1.0.1 - Total Build 1017-114514");
    EXPECT_EQ(Eval(L"(function () { 'use strict'; try { pavolet.gwin = 1; return 'written'; }"
                   L" catch (e) { return e.name; } })()"),
              L"TypeError");
    // Repeated reads must give the same object, so that scripts can compare it.
    EXPECT_EQ(Eval(L"pavolet.gwin === pavolet.gwin && typeof pavolet.gwin.handle"), L"function");
    EXPECT_EQ(Eval(L"pavolet.gwin.handle() != 0"), L"true");
}

TEST_F(ApplicationObject, AccessorsReadAndWriteTheProgramsState) {
    gMouseHovered = 3;
    gMouseClicked = 0;
    EXPECT_EQ(Eval(L"pavolet.isHovered + ',' + pavolet.isClicked + ',' + pavolet.titlebarSize"), L"3,0,40");
    // The value 1.9 is cut to 1 when stored in the program's integer.
    RunOk(L"pavolet.isHovered = 0; pavolet.isClicked = 1.9; pavolet.titlebarSize = 64;");
    EXPECT_EQ(gMouseHovered, 0);
    EXPECT_EQ(gMouseClicked, 1);
    EXPECT_EQ(gTitleOffset, 64);
    RunOk(L"pavolet.titlebarSize = 'tall';");  // not a number
    EXPECT_EQ(gTitleOffset, 0);
    // Later tests share these globals, so the values expected at a start are restored.
    gTitleOffset = 40;
    gMouseClicked = 0;
}

TEST_F(ApplicationObject, PageSwitchesStoreFreshCopiesAndRepaint) {
    HWND main = scripttest::MainWindow();
    gCurrentPage = gPreviousPage = pv::kPageInit;
    // Clears any pending repaint, so that the update region found after the switch was caused by
    // the switch.
    ValidateRect(main, nullptr);
    EXPECT_EQ(Eval(L"pavolet.switchPanel('MyPanel')"), L"true");
    // The pointer itself is kept, because the checks below compare addresses as well as texts.
    const wchar_t* first = gCurrentPage;
    EXPECT_STREQ(first, L"MyPanel");
    EXPECT_EQ(gPreviousPage, pv::kPageInit);
    EXPECT_TRUE(GetUpdateRect(main, nullptr, FALSE));

    // The same name again is another pointer, so page painters see a new page.
    RunOk(L"pv.navigate('MyPanel');");
    EXPECT_STREQ(gCurrentPage, L"MyPanel");
    EXPECT_NE(gCurrentPage, first);
    EXPECT_EQ(gPreviousPage, first);
    // A number is accepted as a page name and stored as its text.
    RunOk(L"pavolet.navigateTo(12);");
    EXPECT_STREQ(gCurrentPage, L"12");

    // No argument: nothing changes.
    const wchar_t* before = gCurrentPage;
    EXPECT_EQ(Eval(L"pavolet.switchPanel()"), L"undefined");
    EXPECT_EQ(gCurrentPage, before);

    // panelId reads the page and sets it without touching the previous one.
    EXPECT_EQ(Eval(L"pavolet.panelId"), L"12");
    const wchar_t* previous = gPreviousPage;
    ValidateRect(main, nullptr);
    RunOk(L"pavolet.panelId = 'Other';");
    EXPECT_STREQ(gCurrentPage, L"Other");
    EXPECT_EQ(gPreviousPage, previous);
    EXPECT_TRUE(GetUpdateRect(main, nullptr, FALSE));

    // The names stay valid after the script's strings are gone.
    RunOk(L"var junk = []; for (var i = 0; i < 20000; i++) junk.push('s' + i); junk = null;");
    gJsrt.JsCollectGarbage(gScriptRuntime.runtime);
    EXPECT_STREQ(gCurrentPage, L"Other");
    // Even a name that is no longer the current or previous page must stay readable, since the
    // program may still hold its pointer.
    EXPECT_STREQ(first, L"MyPanel");
    gCurrentPage = gPreviousPage = pv::kPageInit;
}

// Holds the bare pointers passed to the hook, without copying, so that a later comparison reads
// the program's own texts after the garbage collection.
struct TipCall {
    const wchar_t* title;
    const wchar_t* text;
};
std::vector<TipCall> gTipCalls;

// Takes the place of the tip panel: notes the texts and shows nothing. Note that the title comes
// before the text here, the reverse of the script's popup arguments.
int RecordTip(HWND focus, const wchar_t* title, const wchar_t* text) {
    EXPECT_EQ(focus, scripttest::MainWindow());
    gTipCalls.push_back({title, text});
    return 0;
}

TEST_F(ApplicationObject, PopupShowsTheTipPanelWithKeptTexts) {
    gScriptHostHooks.showTipPanel = RecordTip;
    gTipCalls.clear();
    EXPECT_EQ(Eval(L"popup()"), L"false");
    EXPECT_TRUE(gTipCalls.empty());
    // The panel is used with one or two arguments, with true, with a third argument that is no
    // boolean, and with false when a fourth argument follows. Numbers are turned into text, so
    // popup(5, 6) gives title "6" and text "5".
    EXPECT_EQ(Eval(L"[popup('only text'), popup('text', 'title'), pavolet.popup('t3', 'with true', true),"
                   L" popup('t4', 'four', false, 1), popup('t5', 'not a boolean', 0), popup(5, 6)].join()"),
              L"true,true,true,true,true,true");
    ASSERT_EQ(gTipCalls.size(), 6u);
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"", L"only text"}, {L"title", L"text"}, {L"with true", L"t3"},
        {L"four", L"t4"},    {L"not a boolean", L"t5"}, {L"6", L"5"},
    };
    // Collect the script's strings: the panel's texts are the program's own copies.
    RunOk(L"var junk = []; for (var i = 0; i < 20000; i++) junk.push('x' + i); junk = null;");
    gJsrt.JsCollectGarbage(gScriptRuntime.runtime);
    for (size_t i = 0; i < gTipCalls.size(); ++i) {
        EXPECT_STREQ(gTipCalls[i].title, expected[i].first) << i;
        EXPECT_STREQ(gTipCalls[i].text, expected[i].second) << i;
    }
    gScriptHostHooks.showTipPanel = nullptr;
}

// With false as the last of three arguments popup opens a message box and does not return until it
// is closed, so a second thread has to read and close it.
TEST_F(ApplicationObject, PopupWithFalseShowsAMessageBox) {
    gScriptHostHooks.showTipPanel = RecordTip;
    gTipCalls.clear();
    std::atomic<bool> stop{false};
    std::wstring seenText, seenCaption;
    std::thread closer([&] {
        pvtest::WaitFor(
            [&] {
                for (const pvtest::WindowInfo& w : pvtest::TopLevelWindows(GetCurrentProcessId())) {
                    // Message boxes use the system's dialog class "#32770".
                    if (w.className != L"#32770" || !w.visible) continue;
                    seenText = pvtest::MessageBoxText(w.hwnd);
                    seenCaption = w.title;
                    // Posted and not sent, so this thread does not wait for the box. The command
                    // is the one the OK button gives.
                    PostMessageW(w.hwnd, WM_COMMAND, IDOK, 0);
                    return true;
                }
                // Lets the search end early once the script has returned, in case no box ever
                // appeared.
                return stop.load();
            },
            10000);
    });
    const std::wstring result = Eval(L"popup('消息正文', '标题', false)");
    stop = true;
    // The seen texts are written by the other thread, so they may be read only after it has been
    // joined.
    closer.join();
    EXPECT_EQ(result, L"true");
    EXPECT_EQ(seenText, L"消息正文");
    EXPECT_EQ(seenCaption, L"标题");
    EXPECT_TRUE(gTipCalls.empty());
    gScriptHostHooks.showTipPanel = nullptr;
}

TEST_F(ApplicationObject, LogWritesToTheDebuggerOutput) {
    scripttest::DebugOutputCapture output;
    // Without an argument log returns false and writes nothing. The two other outputs follow each
    // other with no line break added.
    EXPECT_EQ(Eval(L"log() + ',' + log('第一行') + ',' + log(12.5)"), L"false,true,true");
    EXPECT_EQ(output.Text(), L"第一行12.5");
}

TEST_F(ApplicationObject, LoadRunsAnotherFileInTheSameContext) {
    // The helper looks at a variable of its caller, and the caller then reads the helper's
    // variable, which shows that both share one global scope.
    const std::string helper = scripttest::WriteScript("helper.js", L"var loadedValue = (typeof outerValue) + '-loaded';");
    const std::string failing = scripttest::WriteScript("failing.js", L"throw new Error('inner failure');");
    // Turns a path into a script string literal by doubling its backslashes: C:\a becomes 'C:\\a'.
    // Quotes are not escaped, so the path must not contain a single quote.
    auto quoted = [](const std::string& path) {
        std::wstring text = pv::Cp936ToWide(path);
        std::wstring out;
        for (wchar_t c : text) {
            if (c == L'\\') out += L'\\';
            out += c;
        }
        return L"'" + out + L"'";
    };
    RunOk(L"var outerValue = 1; var loadResult = load(" + quoted(helper) + L");");
    EXPECT_EQ(Eval(L"loadResult + ',' + loadedValue"), L"true,number-loaded");

    // The loaded file's error is raised in the caller as its text.
    EXPECT_EQ(Eval(L"(function () { try { load(" + quoted(failing) + L"); return 'no error'; }"
                   L" catch (e) { return typeof e + ':' + e.split('\\n')[0]; } })()"),
              L"string:Error: inner failure");
    EXPECT_EQ(Eval(L"(function () { try { load('C:\\\\no\\\\such.js'); } catch (e) { return e; } })()"),
              L"Cannot read file.");
    // Uncaught, it fails the calling file with the same text.
    const ScriptRunResult outer = scripttest::RunText(L"load(" + quoted(failing) + L");");
    EXPECT_FALSE(outer.ok);
    // A result of 0 from rfind with start 0 means the text begins with this message. What follows
    // it is left unchecked.
    EXPECT_EQ(outer.error.rfind(L"Error: inner failure", 0), 0u) << testing::PrintToString(outer.error);
}

}  // namespace
