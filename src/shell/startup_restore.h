#pragma once

// The start-up restore sequence, run once after the main window exists: data
// folders, settings and version decisions, then the stored notes and LocalStorage.
void LoadSettingsAndRestore();
