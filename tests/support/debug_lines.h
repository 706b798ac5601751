#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/harness/harness.h"

namespace pvtest {

// Reads what the process writes with OutputDebugString while it lives, through the
// system's debug-output buffer (the events and section a debug viewer uses).
class DebugLines {
public:
    DebugLines() {
        ready_ = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
        data_ = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
        section_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, L"DBWIN_BUFFER");
        view_ = section_ ? static_cast<const char*>(MapViewOfFile(section_, FILE_MAP_READ, 0, 0, 4096)) : nullptr;
        if (!ready_ || !data_ || !view_) return;
        reader_ = std::thread([this] {
            SetEvent(ready_);
            while (!stop_) {
                if (WaitForSingleObject(data_, 20) != WAIT_OBJECT_0) continue;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    lines_.emplace_back(view_ + sizeof(DWORD), strnlen(view_ + sizeof(DWORD), 4096 - sizeof(DWORD)));
                }
                SetEvent(ready_);
            }
        });
    }
    ~DebugLines() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (view_) UnmapViewOfFile(view_);
        for (HANDLE h : {section_, data_, ready_})
            if (h) CloseHandle(h);
    }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    bool Listening() const { return reader_.joinable(); }
    // Writes a marker and waits until the reader has it: one line is in the buffer at
    // a time, so every line written before is then read.
    bool Flush(DWORD timeoutMs = 5000) {
        const std::string marker = "debug-lines-marker " + std::to_string(++markers_);
        OutputDebugStringA(marker.c_str());
        return WaitFor([&] { return !Containing(marker).empty(); }, static_cast<int>(timeoutMs), 1);
    }
    // The lines read so far that contain `part`.
    std::vector<std::string> Containing(const std::string& part) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> found;
        for (const std::string& line : lines_)
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }

private:
    HANDLE ready_ = nullptr;
    HANDLE data_ = nullptr;
    HANDLE section_ = nullptr;
    const char* view_ = nullptr;
    std::atomic<bool> stop_{false};
    int markers_ = 0;
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::thread reader_;
};

}  // namespace pvtest
