#pragma once

#include <windows.h>

#include <string>
#include <thread>

#include "support/harness/harness.h"

namespace pvtest {

inline constexpr int kFileNameCombo = 0x47C;  // cmb13, the file-name box of the explorer-style dialog
inline constexpr int kFilterCombo = 0x470;    // cmb1, the file-type box

// The open-file dialog of this process, once it is up.
inline HWND WaitForOpenDialog() {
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

}  // namespace pvtest
