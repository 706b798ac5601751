#pragma once

// Plugs the script objects into the host (script_hooks.h) and the main window's
// script-panel hooks. Called at start-up before the first script run, so that
// pavolet.gwin is a full Window object; calling it again changes nothing.
void InstallScriptHost();
