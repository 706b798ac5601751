/*
 * Checks where the script engine is loaded from and how scripting behaves without it. The first
 * test compares the filled table with what GetProcAddress gives for the same DLL. A process that
 * has the engine cannot show its absence, so another test copies this program into an emptied
 * folder and starts it there with a marker variable set. That child runs the one test that is
 * skipped elsewhere, and the parent judges it by its exit code and captured output. The last test
 * starts the real program and looks for the DLL in its module list.
 */
#include "script/script_engine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <filesystem>
#include <string>

#include "script/script_listeners.h"
#include "script/script_runtime.h"
#include "support/harness/harness.h"

namespace {

namespace fs = std::filesystem;

// Set just around the child's start, so the child inherits it. The test for the missing engine
// asks whether it exists, not what it holds.
constexpr wchar_t kNoEngineVariable[] = L"PAVOLET_SCRIPT_TEST_NO_ENGINE";

TEST(ScriptEngine, TableFilledFromTheProgramsFolder) {
    ASSERT_TRUE(ScriptEngineAvailable());
    const std::wstring besideTest = pvtest::ExeDir() + L"\\ChakraCore.dll";
    // A lookup by full path matches a module loaded from this folder; one loaded from elsewhere
    // gives a different answer.
    EXPECT_EQ(gJsrt.module, GetModuleHandleW(besideTest.c_str()));
    // Slots 1 to 47 hold the entry points in the table's order.
    auto* slots = reinterpret_cast<void* const*>(&gJsrt);
    const char* const names[] = {
#define PV_JSRT_NAME(name) #name,
        PV_JSRT_ENTRY_POINTS(PV_JSRT_NAME)
#undef PV_JSRT_NAME
    };
    ASSERT_EQ(std::size(names), 47u);
    EXPECT_EQ(std::string(names[0]), "JsCreateRuntime");
    EXPECT_EQ(std::string(names[46]), "JsGetIndexedProperty");
    for (size_t i = 0; i < std::size(names); ++i) {
        void* expected = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(gJsrt.module), names[i]));
        EXPECT_NE(expected, nullptr) << names[i];
        // Slot 0 is passed over, so names[0] is compared with slots[1] and names[46] with
        // slots[47].
        EXPECT_EQ(slots[i + 1], expected) << names[i];
    }
    // Loading again keeps the engine it has.
    void* module = gJsrt.module;
    EXPECT_TRUE(LoadScriptEngine());
    EXPECT_EQ(gJsrt.module, module);
}

// Runs in a copy of this program in a folder without the engine (started by the
// test below); skipped in the ordinary run.
TEST(ScriptEngineAbsent, EveryEntryPointFailsWithAClearError) {
    // Without a buffer the call returns the size needed, 2 for the value "1", and 0 when the
    // variable is missing.
    if (GetEnvironmentVariableW(kNoEngineVariable, nullptr, 0) == 0) GTEST_SKIP() << "runs in the copied program";
    EXPECT_FALSE(ScriptEngineAvailable());
    EXPECT_EQ(gJsrt.module, nullptr);
    EXPECT_EQ(gJsrt.JsCreateRuntime, nullptr);
    EXPECT_FALSE(LoadScriptEngine());
    EXPECT_FALSE(InitScriptRuntime());

    const fs::path script = fs::temp_directory_path() / "pavolet-no-engine.js";
    FILE* file = _wfopen(script.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    fputs("var x = 1;\n", file);
    fclose(file);
    const ScriptRunResult run = RunScriptFile(script.string());
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error, kNoScriptEngineError);
    // A missing file gives its own error even without an engine, so the file is read before the
    // engine is asked for. That is why the script above has to exist.
    EXPECT_EQ(RunScriptFile((fs::temp_directory_path() / "pavolet-missing.js").string()).error, L"Cannot read file.");

    // Starts as true so that the check below proves the call wrote false.
    bool handled = true;
    EXPECT_EQ(DispatchScriptMessage(nullptr, WM_APP, 0, 0, handled), 0);
    EXPECT_FALSE(handled);
}

// The engine is taken from the program's folder or the system folder only: not
// from the current folder or PATH, even when both hold it.
TEST(ScriptEngine, NoEngineBesideTheProgramIsAClearError) {
    const fs::path folder = fs::temp_directory_path() / "pavolet-no-engine";
    std::error_code ec;
    // Clears what an earlier run left; the error code keeps a missing folder from throwing.
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path exe = folder / "test_script_copy.exe";
    ASSERT_TRUE(CopyFileW((pvtest::ExeDir() + L"\\test_script.exe").c_str(), exe.c_str(), FALSE));
    const fs::path outputPath = folder / "output.txt";

    // The child can write to the file only through an inheritable handle, hence TRUE here and in
    // CreateProcessW.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(output, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;

    wchar_t oldPath[32767] = {};
    GetEnvironmentVariableW(L"PATH", oldPath, 32767);
    // Puts the folder that holds the engine first on PATH; the child's current folder is set to it
    // as well.
    SetEnvironmentVariableW(L"PATH", (pvtest::ExeDir() + L";" + oldPath).c_str());
    SetEnvironmentVariableW(kNoEngineVariable, L"1");
    std::wstring commandLine = L"\"" + exe.wstring() + L"\" --gtest_filter=ScriptEngineAbsent.*";
    PROCESS_INFORMATION info{};
    const BOOL started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        pvtest::ExeDir().c_str(), &startup, &info);
    // Both variables are put back before the first assertion that could leave the test, so later
    // tests see the old environment.
    SetEnvironmentVariableW(kNoEngineVariable, nullptr);
    SetEnvironmentVariableW(L"PATH", oldPath);
    CloseHandle(output);
    ASSERT_TRUE(started);
    CloseHandle(info.hThread);
    ASSERT_EQ(WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
    // Preset to failure, so an exit code that could not be read does not pass as 0.
    DWORD exitCode = 1;
    GetExitCodeProcess(info.hProcess, &exitCode);
    CloseHandle(info.hProcess);

    const std::string text = pvtest::ReadBytes(outputPath.wstring());
    EXPECT_EQ(exitCode, 0u) << text;
    // A skipped test also exits with 0, so the output must show that one test really passed.
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
    EXPECT_EQ(text.find("SKIPPED"), std::string::npos) << text;
}

// The real program has the engine loaded from its static initialiser, before any script runs.
TEST(ScriptEngine, TheProgramLoadsItAtStart) {
    pvtest::KillAllPavolet();
    pvtest::ResetDataFolder();
    pvtest::DesktopShell shell;
    ASSERT_TRUE(shell.Start());
    pvtest::Program program;
    ASSERT_TRUE(program.Start());
    // The window exists only after the static initialisers have run, so the module list is taken
    // late enough.
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    std::wstring loadedFrom;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, program.Pid());
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szModule, L"ChakraCore.dll") == 0) loadedFrom = entry.szExePath;
    CloseHandle(snapshot);
    program.Kill();
    shell.Stop();
    EXPECT_EQ(_wcsicmp(loadedFrom.c_str(), (pvtest::ExeDir() + L"\\ChakraCore.dll").c_str()), 0)
        << testing::PrintToString(loadedFrom);
}

}  // namespace
