#pragma once

// Draws the panels that scripts describe as object trees: "Panel" groups its
// "Children", "Text" and "Rect" draw, "Filter" blurs what was drawn before it.
// Other node names draw nothing. GDI, UI thread.

#include <windows.h>

#include "markup/object_tree.h"

// Paints the root's own area (x, y, cx, cy) of hdc: the palette's background,
// then the root and its children. Nothing for a null root.
void PaintObjectTree(const ObjectTreeNode* root, HDC hdc);

// Draws one node at (offsetX + x, offsetY + y), and a panel's children relative to it.
void DrawObjectTreeNode(HDC dc, int offsetX, int offsetY, const ObjectTreeNode& node);
