/*
 * Holds the list of home blocks and takes them from the store through painting to clicks.
 * LoadHomeBlocks fills gHomeBlocks, and LayoutHomeBlocks places, draws and registers one page of
 * entries per paint. HandleMouse then runs a block's action and launch string or opens the menu
 * that edits or deletes it. Such a handler may remove the very block it runs in, so removed
 * objects wait in a retired list until gHomeMouseDepth is 0. The mouse flags are shared between
 * controls, so whoever takes a click clears it.
 */
#include "shell/pages/home_blocks.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "markup/local_storage.h"
#include "shell/launch_router.h"
#include "shell/pages/gallery_drawing.h"
#include "shell/pages/home_block_store.h"
#include "shell/pages/home_layout.h"
#include "shell/title_bar.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/drawing/supersampled_buttons.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/popup_menu.h"

// Owning raw pointers: an element taken out has to go to RetireHomeObject, not be deleted on the
// spot.
std::vector<pv::HomeBlock*> gHomeBlocks;
int gHomeBlockPage = 1;
KestrixControlContainer gHomeTabControls;
KestrixControlContainer gBlockEditorControls;
int gHomeMouseDepth = 0;

namespace {

std::vector<std::unique_ptr<Kestrix::KestrixControl>> gRetired;

const wchar_t kSaveFailed[] = L"缓存失败啦,检查权限和空间是否足够哦qwq";

void ReportStorage(const char* what) {
    std::fprintf(stderr, "Home blocks: %s\n", what);
    std::fflush(stderr);
}

}  // namespace

// Takes ownership; null is ignored. An object may be retired once only, as a second entry would
// delete it twice.
void RetireHomeObject(Kestrix::KestrixControl* object) {
    if (object) gRetired.emplace_back(object);
}

void FreeRetiredHomeObjects() {
    // While a handler runs nothing is freed; the objects stay in the list for a later call.
    if (gHomeMouseDepth == 0) gRetired.clear();
}

namespace pv {

HomeBlock::HomeBlock(COLORREF blockColour, std::wstring blockName, std::wstring blockCover,
                     std::function<void()> blockAction, std::wstring blockEvent)
    : name(std::move(blockName)), cover(std::move(blockCover)), event(std::move(blockEvent)), colour(blockColour),
      action(std::move(blockAction)) {}

// Paints in layers, each covering part of the one before: a blurred shadow, the body, the strip
// with the name, then the texts.
void HomeBlock::Draw(HWND w, HDC onDc) {
    const HomeBlockColours c = HomeBlockColoursFor(colour);
    // The dark square becomes a soft shadow once blurred, and the body hides its middle. The blur
    // reaches 10 pixels past the tile, which fits in the 30 pixel gap between tiles.
    FillSolidRect(onDc, x + 6, y + 6, x + cx - 4, y + cy - 4, DeriveHoverColour(pv::PaletteTone10()));
    BlurDcArea(onDc, 3, 2, false, x - 10, y - 10, cx + 20, cy + 20);
    DrawSupersampledBox(w, onDc, {x, y, cx, cy, 20, c.body, L"", x + 1, y + 1, cx - 5, cy - 5});
    DrawSupersampledBox(w, onDc, {x, y + cy - 45, cx, 45, 20, c.strip, L"", x + 1, y + cy - 44, cx - 5, 40});
    // Squares off the strip's rounded upper corners so that it meets the body in a straight line.
    // For a tile 140 high the strip starts at 95 and this fill runs from 97 to 108.
    FillSolidRect(onDc, x + 2, y + cy - 43, x + cx - 5, y + cy - 32, c.strip);
    if (!cover.empty())
        DrawTextAlignedWithFont(onDc, x + 2, y, 132, 100, cover.c_str(), HomeCoverFontSize(static_cast<int>(cover.size())),
                                L"Segoe UI Bold", 1, c.darkCoverText ? pv::PaletteText() : 0xF4F4F4);
    DrawTextAligned(onDc, x + 16, y + cy - 35, 130, 20, name.c_str(), 17, 0, 0xF4F4F4);
}

void HomeBlock::AttachAndDraw(HWND w, HDC onDc, Kestrix::KestrixControl*) {
    // Kept because HandleMouse gets no window and needs one for the hit test, the menu and the
    // hover drawing.
    window = w;
    Draw(w, onDc);
}

int HomeBlock::HandleMouse() {
    if (!IsCursorOver(window, x, y, cx, cy)) return -1;
    if (gMouseClicked == 1) {
        // Cleared before anything runs, so that a message loop inside the action or the launch
        // does not take the same click again.
        gMouseClicked = 0;
        // Copies: the action repaints, and an edit may replace this block meanwhile.
        const std::function<void()> run = action;
        const std::wstring command = event;
        HWND caller = window;
        if (run) run();
        LaunchRequest request;
        // Points into `command`, which therefore has to live until RunLaunchCommand returns.
        request.command = command.c_str();
        request.hwnd = caller;
        RunLaunchCommand(request);
    }
    if (gMouseRightClicked == 1) {
        gMouseRightClicked = 0;
        // The "新建" tile has no menu, but the right click is used up and the cursor still counts as
        // on the tile.
        if (index == -1) return 0;
        PopupMenuDescriptor menu;
        menu.closeMode = kMenuShadowed;
        menu.itemTexts[1] = L"编辑";
        // Both callbacks pass the bare pointer; EditHomeBlock and DeleteHomeBlock look it up in
        // gHomeBlocks first and do nothing if it is gone.
        menu.itemCallbacks[1] = [this] {
            EditHomeBlock(this);
            return 0;
        };
        menu.itemTexts[2] = L"删除";
        menu.itemCallbacks[2] = [this] {
            DeleteHomeBlock(this);
            return 0;
        };
        ShowPopupMenu(window, std::move(menu));
    }
    // The flag lets the hover label be drawn once instead of at each mouse move, which would blend
    // the see-through button over itself again. It is set even when an open window of the class
    // below suppresses the label.
    if (gMouseHovered == 0) {
        gMouseHovered = 1;
        if (!FindWindowW(L"Pavolet.iContainerctl", nullptr)) {
            pv::WindowDc windowDc(window);
            if (windowDc.Get())
                DrawAcrylicButton(window, windowDc.Get(), x, y, cx + 1, cy + 1, 20, 60, 2, 2, false, L"启动",
                                  KestrixControlStyle(pv::PaletteText(), 0xF4F4F4, 0xD16B0F, 0, 0, 0, 0, 18, 8));
        }
    }
    return 0;
}

}  // namespace pv

// Blocks on other pages keep their old positions but are not put in controlRefs during this paint.
// A page number past the end gives a count of 0, so nothing is placed, yet pageCount is still set.
void LayoutHomeBlocks(HomeBlockLayout& layout) {
    const int n = static_cast<int>(layout.blocks.size());
    const pv::HomeRowLayout row = pv::HomeRowLayoutFor(layout.width, n, gHomeBlockPage);
    layout.pageCount = row.pageCount;
    const std::wstring trace = L"\nSize:" + std::to_wstring(n) + L"\n\nMax:" + std::to_wstring(row.columns) +
                               L"\n\nPageNum:" + std::to_wstring(row.pageCount) + L"\n";
    OutputDebugStringW(trace.c_str());
    KestrixControlContainer& container = *layout.container;
    int x = row.startX;
    // Of the two fixed distances only the 25 grows with the DPI scale.
    const int y = static_cast<int>(gTitleOffset + layout.top + 50 + 25 * gDpiScale);
    for (int i = row.first; i < row.first + row.count; ++i, x += 170) {
        pv::HomeBlock* block = layout.blocks[i];
        block->x = x;
        block->y = y;
        block->cx = block->cy = 140;
        container.PlaceInGrid(block);
        block->AttachAndDraw(container.window, container.dc, nullptr);
        container.controlRefs.push_back(block);
    }
}

bool SaveHomeBlocks() {
    std::vector<pv::HomeBlockRecord> records;
    records.reserve(gHomeBlocks.size());
    for (const pv::HomeBlock* block : gHomeBlocks)
        records.push_back({block->name, block->cover, block->event, static_cast<std::uint32_t>(block->colour)});
    try {
        // The store is read again first, so that the tree written back keeps the items that do not
        // belong to the home blocks.
        gLocalStorage.Load();
        // A missing root or one that is not an object is thrown as well, so it takes the same path
        // as a failed read or write: a line on stderr, the popup and false.
        if (!gLocalStorage.root || gLocalStorage.root->kind != ObjectTreeKind::Object)
            throw LocalStorageError("Storage hasn't initalized.");
        pv::PutHomeBlocksInTree(*gLocalStorage.root, records);
        gLocalStorage.Save();
        return true;
    } catch (const std::exception& e) {
        ReportStorage(e.what());
    }
    ShowMessagePopup(nullptr, 200, 200, kSaveFailed);
    return false;
}

// Appends without clearing, so a second call would double the blocks. The records are read
// completely before the first block is made. A failure is written to stderr, with no popup.
void LoadHomeBlocks() {
    try {
        gLocalStorage.Load();
        if (!gLocalStorage.root || gLocalStorage.root->kind != ObjectTreeKind::Object)
            throw LocalStorageError("Storage hasn't initalized.");
        for (const pv::HomeBlockRecord& r : pv::HomeBlocksFromTree(*gLocalStorage.root))
            gHomeBlocks.push_back(new pv::HomeBlock(r.colour, r.name, r.cover, [] {}, r.event));
    } catch (const std::exception& e) {
        ReportStorage(e.what());
    }
}
