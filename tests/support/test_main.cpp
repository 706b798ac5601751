#include <gtest/gtest.h>

#include <windows.h>

#include <clocale>

int main(int argc, char** argv) {
    // A crash must end the run, not wait on a dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
