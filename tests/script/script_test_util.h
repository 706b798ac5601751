#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script/script_engine.h"
#include "script/script_host.h"
#include "script/script_runtime.h"
#include "shell/main_window.h"
#include "support/data_folder.h"
#include "support/in_process_main_window.h"
#include "ui/util/codepage.h"

namespace scripttest {

// The program's main window made in this process before the first script runs, so
// that pavolet.gwin wraps it; shown (again, after a test started the real program),
// so that invalidating it leaves an update region.
inline HWND MainWindow() {
    HWND window = pvtest::InProcessMainWindow();
    if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

inline std::filesystem::path ScriptFolder() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "pavolet-script-tests";
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path, ec);
        return path;
    }();
    return folder;
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

// Writes the script as code page 936 bytes and gives the narrow path RunScriptFile takes.
inline std::string WriteScript(const std::string& name, const std::wstring& text) {
    const auto path = ScriptFolder() / name;
    WriteFileBytes(path, pv::WideToCp936(text));
    return path.string();
}

inline ScriptRunResult RunText(const std::wstring& text, const std::string& name = "inline.js") {
    return RunScriptFile(WriteScript(name, text));
}

// Runs a script that must succeed.
inline void RunOk(const std::wstring& text) {
    const ScriptRunResult result = RunText(text);
    ASSERT_TRUE(result.ok) << testing::PrintToString(result.error);
}

inline JsValueRef Global(const wchar_t* name) {
    JsValueRef value = nullptr;
    gJsrt.JsGetProperty(gScriptRuntime.global, pv::PropertyId(name), &value);
    return value;
}

// ToString of a global expression's value, through a global the script sets.
inline std::wstring Eval(const std::wstring& expression) {
    const ScriptRunResult result = RunText(L"var __result = (" + expression + L");");
    if (!result.ok) return L"<failed: " + result.error + L">";
    return ScriptValueToWString(Global(L"__result"));
}

// Collects what the process writes to the debugger output while it lives.
class DebugOutputCapture {
public:
    DebugOutputCapture() {
        text_.clear();
        handler_ = AddVectoredExceptionHandler(1, Handler);
    }
    ~DebugOutputCapture() { RemoveVectoredExceptionHandler(handler_); }
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;
    const std::wstring& Text() const { return text_; }

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* pointers) {
        const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
        if (record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
        const size_t length = record->ExceptionInformation[0];
        if (record->ExceptionCode == DBG_PRINTEXCEPTION_WIDE_C) {
            const auto* chars = reinterpret_cast<const wchar_t*>(record->ExceptionInformation[1]);
            text_.append(chars, length > 0 ? length - 1 : 0);
            return EXCEPTION_CONTINUE_EXECUTION;
        }
        if (record->ExceptionCode == DBG_PRINTEXCEPTION_C) {
            const auto* chars = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
            text_ += pv::Cp936ToWide(std::string(chars, length > 0 ? length - 1 : 0));
            return EXCEPTION_CONTINUE_EXECUTION;
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }
    static inline std::wstring text_;
    void* handler_ = nullptr;
};

class ScriptTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(MainWindow(), nullptr);
        ASSERT_TRUE(ScriptEngineAvailable()) << "ChakraCore.dll did not load beside the test";
        // As at start-up: the host's objects are in place before the first run.
        InstallScriptHost();
        ASSERT_TRUE(InitScriptRuntime());
    }
};

}  // namespace scripttest
