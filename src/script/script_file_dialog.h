#pragma once

// "扩展" of the drop-down menu: the user picks a ".js" file in the open dialog, owned
// by the main window, and it runs; a failed run shows its text in the tip panel
// titled "扩展". A cancelled dialog, or a path without a drive and ".js", runs nothing.
void RunScriptFromFileDialog();
