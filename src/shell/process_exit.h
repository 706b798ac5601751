#pragma once

// Every way the process ends goes through here, so that what must be kept is saved first.
[[noreturn]] void ExitProgram(unsigned exitCode);
