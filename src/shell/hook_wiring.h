#pragma once

// Fills every hook that one module offers and another serves: the launch router's
// targets, the script host's natives and panels, the painters and the tip panel.
// Called once at start-up, before the main window exists.
void WireHooks();
