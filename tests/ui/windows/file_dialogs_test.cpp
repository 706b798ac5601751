#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>
#include <thread>

#include "support/harness/harness.h"
#include "ui/windows/file_dialogs.h"

namespace {

constexpr int kFileNameCombo = 0x47C;  // cmb13, the file-name box of the explorer-style dialog
constexpr int kFilterCombo = 0x470;    // cmb1, the file-type box

// The open-file dialog of this process, once it is up.
HWND WaitForOpenDialog() {
    HWND found = nullptr;
    pvtest::WaitFor([&] {
        for (const auto& w : pvtest::TopLevelWindows(GetCurrentProcessId()))
            if (w.className == L"#32770" && w.visible && GetDlgItem(w.hwnd, kFileNameCombo)) found = w.hwnd;
        return found != nullptr;
    });
    return found;
}

// Answers the dialog from a second thread while the test thread waits inside it.
class DialogDriver {
public:
    // An empty path cancels the dialog; otherwise the path is typed and accepted.
    explicit DialogDriver(std::wstring path)
        : thread_([this, path] {
              HWND dialog = WaitForOpenDialog();
              if (!dialog) return;
              owner_ = GetWindow(dialog, GW_OWNER);
              ownerEnabled_ = owner_ && IsWindowEnabled(owner_);
              HWND types = GetDlgItem(dialog, kFilterCombo);
              filterCount_ = static_cast<int>(SendMessageW(types, CB_GETCOUNT, 0, 0));
              wchar_t first[256] = {};
              if (filterCount_ > 0 && SendMessageW(types, CB_GETLBTEXTLEN, 0, 0) < 256)
                  SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
              firstFilter_ = first;
              if (path.empty()) {
                  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
              } else {
                  SetDlgItemTextW(dialog, kFileNameCombo, path.c_str());
                  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
              }
          }) {}
    ~DialogDriver() { Join(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    HWND owner_ = nullptr;
    bool ownerEnabled_ = true;
    int filterCount_ = -1;
    std::wstring firstFilter_;

private:
    std::thread thread_;
};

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
    EXPECT_EQ(std::string(chosen), std::string(path.begin(), path.end()));
    EXPECT_EQ(length, static_cast<int>(path.size()));
    delete[] chosen;
    DeleteFileW(path.c_str());
}

}  // namespace
