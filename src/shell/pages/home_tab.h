#pragma once

#include <windows.h>

// Tab 1 of "Init": the dashboard, the row of home blocks with "新建" first, the page
// buttons and, while it is open, the block editor.

void PaintHomeTab(HWND window, HDC dc);
// While the editor is open only its controls take the cursor; else banner, blocks and
// page buttons. 0 when one of them took it.
int HandleHomeTabMouse();
// Tab 1 into the "Init" page's tab table.
void RegisterHomeTab();
