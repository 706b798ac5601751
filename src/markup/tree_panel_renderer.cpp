/*
 * Draws a parsed tree of nodes onto a device context. PaintObjectTree prepares an off-screen
 * canvas of the root's size, DrawObjectTreeNode picks a helper by the node's name, and DrawPanel
 * calls it again for the children with the panel's position as their origin. Drawing follows child
 * order, which matters because a blur works on the pixels already there.
 */
#include "markup/tree_panel_renderer.h"

#include <algorithm>
#include <climits>
#include <string>

#include "markup/tree_panel_nodes.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"

namespace {

// Adds in 64 bits and limits the sum to half the int range, so huge script values can't overflow:
// 2000000000 + 2000000000 gives 1073741823.
int Offset(int origin, int value) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(origin) + value, INT_MIN / 2, INT_MAX / 2));
}

void FillSolid(HDC dc, int x, int y, int cx, int cy, COLORREF colour) {
    RECT area{x, y, Offset(x, cx), Offset(y, cy)};
    pv::GdiBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &area, brush.Get());
}

void DrawPanel(HDC dc, int x, int y, const ObjectTreeNode& node) {
    const ObjectTreeNode* children = node.FindChild(L"Children");
    if (!children || children->kind != ObjectTreeKind::Array) return;
    for (const auto& child : children->children)
        if (child && child->kind == ObjectTreeKind::Object) DrawObjectTreeNode(dc, x, y, *child);
}

void DrawTextNode(HDC dc, int x, int y, const TreeRect& r, const ObjectTreeNode& node) {
    const std::wstring text = pv::TreeString(node, L"text", L"Text");
    const int size = pv::TreeInt(node, L"size", 12);
    const int mode = pv::TreeInt(node, L"center", 1) != 0 ? 1 : 0;
    // Only the colour part is used below, so a half-transparent colour draws like its opaque form;
    // a missing "fg" gives white.
    const std::uint32_t fg = ResolveTreeColor(node.FindChild(L"fg"));
    DrawTextAligned(dc, x, y, r.cx, r.cy, text.c_str(), size, mode, pv::TreeColourOf(fg));
}

void DrawRectNode(HDC dc, int x, int y, const TreeRect& r, const ObjectTreeNode& node) {
    if (pv::TreeString(node, L"style", L"") == L"blur") {
        BlurDcArea(dc, 5, 1, false, x, y, r.cx, r.cy);
        return;
    }
    const std::uint32_t bg = ResolveTreeColor(node.FindChild(L"bg"));
    const int alpha = pv::TreeAlphaOf(bg);
    // A missing "bg" resolves to white at alpha 255 and is filled solid; alpha 0 draws nothing.
    if (alpha == 255)
        FillSolid(dc, x, y, r.cx, r.cy, pv::TreeColourOf(bg));
    else if (alpha > 0)
        FillRectAlpha(dc, x, y, r.cx, r.cy, alpha, pv::TreeColourOf(bg));
}

void DrawFilterNode(HDC dc, int x, int y, const TreeRect& r, const ObjectTreeNode& node) {
    if (pv::TreeString(node, L"effect", L"") != L"blur") return;
    BlurDcArea(dc, pv::TreeInt(node, L"radius", 3), pv::TreeInt(node, L"quality", 1),
               pv::TreeInt(node, L"multithread", 0) != 0, x, y, r.cx, r.cy);
}

}  // namespace

void PaintObjectTree(const ObjectTreeNode* root, HDC hdc) {
    if (!root) return;
    const TreeRect area = ReadTreeRect(*root);
    pv::MemoryCanvas canvas(hdc, area.cx, area.cy);
    if (!canvas.Ok()) return;
    FillSolid(canvas.Dc(), 0, 0, area.cx, area.cy, pv::PaletteColor());
    // DrawObjectTreeNode adds the root's own x and y, so they are taken off here: with x = 40 the
    // offset is -40, the root lands at 0 on the canvas and the copy puts it at 40 in hdc.
    DrawObjectTreeNode(canvas.Dc(), Offset(0, -area.x), Offset(0, -area.y), *root);
    BitBlt(hdc, area.x, area.y, area.cx, area.cy, canvas.Dc(), 0, 0, SRCCOPY);
}

void DrawObjectTreeNode(HDC dc, int offsetX, int offsetY, const ObjectTreeNode& node) {
    if (node.kind != ObjectTreeKind::Object || !node.name) return;
    const TreeRect r = ReadTreeRect(node);
    const int x = Offset(offsetX, r.x);
    const int y = Offset(offsetY, r.y);
    const std::wstring& name = *node.name;
    if (name == L"Panel")
        DrawPanel(dc, x, y, node);
    else if (name == L"Text")
        DrawTextNode(dc, x, y, r, node);
    else if (name == L"Rect")
        DrawRectNode(dc, x, y, r, node);
    else if (name == L"Filter")
        DrawFilterNode(dc, x, y, r, node);
}
