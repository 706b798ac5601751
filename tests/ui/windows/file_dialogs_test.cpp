/*
 * Runs the real open dialog on the test thread, which stays inside the modal call until the dialog
 * closes. A DialogDriver therefore has to exist before each call, to work the dialog from outside.
 * What it saw is read after the call has returned, next to the length and the path handed back
 * through the out argument.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>
#include <thread>

#include "support/harness/harness.h"
#include "support/open_dialog_driver.h"
#include "ui/windows/file_dialogs.h"

namespace {

using pvtest::DialogDriver;

std::wstring MakeTempFile(const wchar_t* name) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + name;
    pvtest::WriteBytes(path, "x");
    return path;
}

TEST(FileDialogs, ChosenPathComesBackInANewBufferWithItsLength) {
    const std::wstring path = MakeTempFile(L"pavolet_dialog_pick.kxs");
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    // The title in a buffer with leftovers after its terminator, as a reused buffer has.
    wchar_t title[80];
    // A dialog filter is a run of null-ended strings closed by an empty one. Passing the title on
    // unchanged would let the dialog read the X characters behind it as further entries.
    std::wmemset(title, L'X', 80);
    title[79] = L'\0';
    std::wcscpy(title, L"应用入口 (*.exe,*.kxs,*.lnk)");
    wchar_t* chosen = nullptr;
    DialogDriver driver(path);
    const int length = ShowOpenFileDialog(&chosen, owner, title);
    driver.Join();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(length, static_cast<int>(path.size()));
    EXPECT_EQ(std::wstring(chosen), path);
    EXPECT_EQ(driver.owner_, owner);
    EXPECT_FALSE(driver.ownerEnabled_);
    EXPECT_EQ(driver.filterCount_, 1);  // the title and nothing read from beyond it
    EXPECT_EQ(driver.firstFilter_, L"应用入口 (*.exe,*.kxs,*.lnk)");
    // The caller owns the buffer and frees it with the array form.
    delete[] chosen;
    DestroyWindow(owner);
    DeleteFileW(path.c_str());
}

TEST(FileDialogs, CancelledDialogReturnsZeroAndLeavesTheOutArgument) {
    wchar_t sentinel[] = L"untouched";
    wchar_t* wide = sentinel;
    {
        DialogDriver driver(L"");
        EXPECT_EQ(ShowOpenFileDialog(&wide, nullptr, L"应用入口 (*.exe,*.kxs,*.lnk)"), 0);
    }
    EXPECT_EQ(wide, sentinel);

    char narrowSentinel[] = "untouched";
    char* narrow = narrowSentinel;
    {
        DialogDriver driver(L"");
        EXPECT_EQ(ShowOpenFileDialogA(&narrow, nullptr, "js (*.js)"), 0);
    }
    EXPECT_EQ(narrow, narrowSentinel);
}

TEST(FileDialogs, NarrowDialogGivesTheAnsiPath) {
    const std::wstring path = MakeTempFile(L"pavolet_dialog_pick.js");
    char* chosen = nullptr;
    DialogDriver driver(path);
    const int length = ShowOpenFileDialogA(&chosen, nullptr, "js (*.js)");
    driver.Join();
    ASSERT_NE(chosen, nullptr);
    // Character-by-character narrowing equals the ANSI path only while the temp directory's name
    // is ASCII.
    EXPECT_EQ(std::string(chosen), std::string(path.begin(), path.end()));
    EXPECT_EQ(length, static_cast<int>(path.size()));
    delete[] chosen;
    DeleteFileW(path.c_str());
}

}  // namespace
