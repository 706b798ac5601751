/*
 * Checks that a crash leaves CrashState(1) in the settings file, once by calling the exception
 * filter directly and once by a real std::terminate. The second way ends its process, so the test
 * starts this same executable again with a filter that selects only the disabled child test. The
 * parent then judges the child by its exit code and by the settings file it left in its temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>

#include "shell/crash_handler.h"
#include "shell/settings.h"
#include "support/data_folder.h"
#include "support/harness/harness.h"

namespace {

TEST(CrashHandler, ExceptionFilterRecordsTheCrash) {
    pvtest::UseTemporaryDataFolder(L"crash-filter");
    gAppSettings = AppSettings{};
    EXCEPTION_RECORD record{};
    // The context pointer is null, so the filter has to record the crash without processor state.
    EXCEPTION_POINTERS pointers{&record, nullptr};
    EXPECT_EQ(CrashExceptionFilter(&pointers), EXCEPTION_EXECUTE_HANDLER);
    EXPECT_NE(pvtest::ReadBytes(gDataPaths.settingsFile).find("CrashState(1)"), std::string::npos);
}

// Run only as the child of the test below.
TEST(CrashHandlerChild, DISABLED_Terminate) {
    pvtest::UseTemporaryDataFolder(L"crash-terminate");
    SetUnhandledExceptionFilter(CrashExceptionFilter);
    std::set_terminate(CrashTerminateHandler);
    std::terminate();
}

TEST(CrashHandler, TerminateHandlerRecordsTheCrashAndEndsTheProcess) {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring commandLine = std::wstring(L"\"") + exe +
                               L"\" --gtest_also_run_disabled_tests --gtest_filter=CrashHandlerChild.DISABLED_Terminate";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    // CreateProcessW may write into the command line, hence the mutable buffer of the string and
    // not a literal.
    ASSERT_TRUE(CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    CloseHandle(child.hThread);
    // The limit turns a child that hangs, for example behind a dialog, into a failure.
    ASSERT_EQ(WaitForSingleObject(child.hProcess, 20000), WAIT_OBJECT_0) << "the crashed process did not end";
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hProcess);
    EXPECT_NE(code, 0u);
    pvtest::UseTemporaryDataFolder(L"crash-check");  // only to learn the layout below
    const auto settings = std::filesystem::temp_directory_path() / L"pavolet-shell-crash-terminate" / L"Pavolet" /
                          L"Pavolet.kxs";
    EXPECT_NE(pvtest::ReadBytes(settings.wstring()).find("CrashState(1)"), std::string::npos);
}

}  // namespace
