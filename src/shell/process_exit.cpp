#include "shell/process_exit.h"

#include <windows.h>

#include "markup/local_storage.h"

void ExitProgram(unsigned exitCode) {
    // ExitProcess does not run the static destructors that would save otherwise.
    SaveLocalStorageBeforeExit();
    ExitProcess(exitCode);
}
