#pragma once

// Where the time to the main window goes: each step of start-up writes one line to the
// debug output, "Pavolet start-up: <ms since the process began> ms <step>", and to the
// standard error as well when the environment variable PAVOLET_STARTUP_TRACE is set.
namespace pv {
void TraceStartupStep(const wchar_t* step);
}  // namespace pv
