#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/controls/kestrix_control.h"

// The home tab's row of the user's own tiles ("home blocks"): a colour, a cover text, a
// name and a launch string run on a click; "新建" first, which opens the block editor.
// Kept in LocalStorage as "HomeStickers" and shown one page of a row at a time.

namespace pv {

class HomeBlock : public Kestrix::KestrixControl {
public:
    std::wstring name;
    std::wstring cover;
    std::wstring event;   // "NULL" for the "新建" tile
    COLORREF colour = 0;
    int index = -1;       // place in gHomeBlocks, set at every paint; -1 for "新建"
    int x = 0, y = 0, cx = 0, cy = 0;
    HWND window = nullptr;
    std::function<void()> action;  // run before the launch string

    HomeBlock(COLORREF colour, std::wstring name, std::wstring cover, std::function<void()> action,
              std::wstring event);

    // Hover ("启动"), click and right click (the "编辑"/"删除" menu); -1 off the block.
    int HandleMouse() override;
    virtual void Draw(HWND window, HDC dc);
    virtual void AttachAndDraw(HWND window, HDC dc, Kestrix::KestrixControl* control);
};

}  // namespace pv

extern std::vector<pv::HomeBlock*> gHomeBlocks;  // the stored blocks, shown in this order after "新建"
extern int gHomeBlockPage;                       // 1-based page of the row
extern KestrixControlContainer gHomeTabControls;     // banner, blocks and page buttons (controlRefs)
extern KestrixControlContainer gBlockEditorControls; // the editor's controls (controls)
extern BYTE gBlockEditorOpen;
extern std::wstring gBlockEditorName;
extern std::wstring gBlockEditorCover;
extern std::wstring gBlockEditorEvent;
extern KestrixControlStyle gBlockEditorStyle;  // fillColor: the colour being edited
extern int gEditedBlockIndex;                  // -1 while a new block is made
extern COLORREF gBlockColourDialogColour;
extern std::array<COLORREF, 16> gBlockColourDialogCustom;

// One paint's row: the area (only top and width are read), the container, the entries
// to show ("新建" first) and, out, the number of pages.
struct HomeBlockLayout {
    int x = 0, top = 0, width = 0, height = 0;
    KestrixControlContainer* container = nullptr;
    std::vector<pv::HomeBlock*> blocks;
    int pageCount = 0;
};
// Places, draws and registers the current page's blocks; sets pageCount.
void LayoutHomeBlocks(HomeBlockLayout& layout);

// Rewrites the "HomeStickers" item from gHomeBlocks; false (and the user told) when the
// store could not be read or written; the blocks stay in memory either way.
bool SaveHomeBlocks();
// Appends the stored blocks to gHomeBlocks; a store that cannot be read gives none.
void LoadHomeBlocks();

// A block or a paint's object that a running mouse handler may still use: freed by the
// home tab's next paint outside any of its handlers.
void RetireHomeObject(Kestrix::KestrixControl* object);
// The home tab's mouse handlers in progress; objects are freed only while it is 0.
extern int gHomeMouseDepth;
// Frees what was retired when no handler runs.
void FreeRetiredHomeObjects();

// The block editor's click functions; each repaints the page.
void OpenBlockEditor(HWND window);
void EditHomeBlock(pv::HomeBlock* block);
void DeleteHomeBlock(pv::HomeBlock* block);
void EditBlockName(HWND window);
void EditBlockCover(HWND window);
void EditBlockEvent(HWND window);
void ChooseBlockColour(HWND window);
void CloseBlockEditor(HWND window);
void CreateHomeBlock(HWND window);
void ApplyHomeBlockEdit(HWND window);
// The editor form over the blurred page; painted last while gBlockEditorOpen is 1.
void PaintBlockEditor(HWND window, HDC dc);
