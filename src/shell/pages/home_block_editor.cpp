/*
 * Keeps the draft of one home block in globals and turns it into a new or replaced entry of
 * gHomeBlocks. Opening the editor or picking a block to edit prepares the draft and asks for a
 * repaint. PaintBlockEditor then draws the form from that draft and registers controls whose
 * clicks change it. gEditedBlockIndex decides whether the last button creates a block or replaces
 * one. The list is changed first and then written by SaveHomeBlocks, so a cancelled draft leaves
 * no trace in the store.
 */
#include <algorithm>
#include <deque>
#include <string>

#include "shell/main_window.h"
#include "shell/pages/gallery_drawing.h"
#include "shell/pages/home_blocks.h"
#include "shell/pages/theme_tab.h"
#include "shell/pages/tip_panel.h"
#include "ui/drawing/blur.h"
#include "shell/pages/home_banner.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/gdi_shapes.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/input_box.h"
#include "ui/windows/page_transitions.h"

BYTE gBlockEditorOpen = 0;
std::wstring gBlockEditorName;
std::wstring gBlockEditorCover;
std::wstring gBlockEditorEvent;
KestrixControlStyle gBlockEditorStyle(0xC85C6C, 0xF4F4F4, pv::PaletteText(), 0, 0, 0, 0, 18, 8);
int gEditedBlockIndex = -1;
COLORREF gBlockColourDialogColour = 0;
std::array<COLORREF, 16> gBlockColourDialogCustom{};

namespace {

// Counted in UTF-16 units, so a character outside the basic plane, such as most emoji, uses two of
// the eight.
constexpr int kMaxCoverLength = 8;
constexpr wchar_t kEditMark[] = L"<编辑>";
constexpr wchar_t kBoldYahei[] = L"微软雅黑 Bold";

// Matches the starting gBlockEditorStyle except for the fill, so ResetEditor can rebuild the
// default look with it.
KestrixControlStyle EditorColourStyle(COLORREF fill) {
    return KestrixControlStyle(fill, 0xF4F4F4, pv::PaletteText(), 0, 0, 0, 0, 18, 8);
}

KestrixControlStyle FieldStyle() { return KestrixControlStyle(0xC85C6C, 0xF4F4F4, 0xFA8E9E, 0, 0, 18, 8, 18, 8); }

// Marks the page as stale and queues a paint without drawing here. The paint comes when messages
// are next handled, so callers may go on changing state after this call.
void Repaint(HWND window) {
    gPageDirty = 1;
    InvalidateRect(window, nullptr, FALSE);
}

void ResetEditor() {
    gBlockEditorName.clear();
    gBlockEditorCover.clear();
    gBlockEditorStyle = EditorColourStyle(0xC85C6C);
    gEditedBlockIndex = -1;
}

// The position of a block still in the list, or -1.
int IndexOf(const pv::HomeBlock* block) {
    // Compares addresses and does not read the block, so a pointer that has left the list simply
    // gives -1.
    const auto found = std::find(gHomeBlocks.begin(), gHomeBlocks.end(), block);
    return found == gHomeBlocks.end() ? -1 : static_cast<int>(found - gHomeBlocks.begin());
}

// The input box over the main window with the field's text; the typed text, or false
// when the box was cancelled.
bool AskText(HWND window, const std::wstring& current, int fileButton, std::wstring& answer) {
    // The dialog leaves its result in globals, so it is copied out at once, before another dialog
    // can overwrite it. On a cancel `answer` keeps its old value.
    ShowEditDialog(window, nullptr, fileButton, 0, current.c_str(), 0, 0, 0);
    if (gEditDialogResult == kEditDialogCancelled) return false;
    answer = gEditDialogText;
    return true;
}

// The caller takes ownership and puts the pointer in gHomeBlocks; from there it must leave through
// RetireHomeObject. The action is an empty function because the launch string does the work.
pv::HomeBlock* BlockFromEditor() {
    return new pv::HomeBlock(gBlockEditorStyle.fillColor, gBlockEditorName, gBlockEditorCover, [] {},
                             gBlockEditorEvent);
}

// The texts the editor's controls show: a hover thread may still draw one of them after
// the field changed, so each paint's texts stay for a while.
const wchar_t* KeptText(const std::wstring& text) {
    // A deque leaves its other elements in place when one is pushed at the back or popped at the
    // front, so pointers handed out earlier stay valid. A vector could move the strings and break
    // them. A form paint keeps three texts, so 64 entries last for about 21 paints.
    static std::deque<std::wstring> kept;
    kept.push_back(text);
    if (kept.size() > 64) kept.pop_front();
    return kept.back().c_str();
}

}  // namespace

// gEditedBlockIndex is not set here: closing, creating and applying each put it back to -1, which
// makes the form offer "创建".
void OpenBlockEditor(HWND window) {
    gBlockEditorOpen = 1;
    Repaint(window);
}

// Copies the block's fields into the draft, so the block itself stays unchanged until
// ApplyHomeBlockEdit. Its position is remembered instead of its pointer, since applying puts a new
// object in that place.
void EditHomeBlock(pv::HomeBlock* block) {
    const int index = IndexOf(block);
    if (index < 0) return;
    gBlockEditorOpen = 1;
    gEditedBlockIndex = index;
    gBlockEditorStyle = EditorColourStyle(block->colour);
    gBlockEditorEvent = block->event;
    gBlockEditorCover = block->cover;
    gBlockEditorName = block->name;
    Repaint(gMainWindow);
}

void DeleteHomeBlock(pv::HomeBlock* block) {
    const int index = IndexOf(block);
    if (index < 0) return;
    // The list lets go of the pointer before it is retired, so no later paint or save can reach an
    // object waiting to be freed. The menu callback that called this may still be running inside
    // the block.
    gHomeBlocks.erase(gHomeBlocks.begin() + index);
    RetireHomeObject(block);
    SaveHomeBlocks();
    Repaint(gMainWindow);
}

void EditBlockName(HWND window) {
    std::wstring text;
    if (AskText(window, gBlockEditorName, 0, text)) gBlockEditorName = text;
    Repaint(window);
}

void EditBlockCover(HWND window) {
    std::wstring text;
    if (AskText(window, gBlockEditorCover, 0, text)) {
        // Too long a text is refused whole, not cut: 8 units pass, 9 show the tip and the earlier
        // cover stays.
        if (text.size() > kMaxCoverLength)
            ShowTipPanel(window, L"提示", L"最多输入8个字符~");
        else
            gBlockEditorCover = text;
    }
    Repaint(window);
}

void EditBlockEvent(HWND window) {
    std::wstring text;
    if (AskText(window, gBlockEditorEvent, 1, text)) gBlockEditorEvent = text;
    Repaint(window);
}

void ChooseBlockColour(HWND window) {
    AskColourFullOpen(window, gBlockColourDialogColour, gBlockColourDialogCustom);
    // Just the fill changes. The colour row's box and its button both take it from
    // gBlockEditorStyle at the next paint.
    gBlockEditorStyle.fillColor = gBlockColourDialogColour;
    Repaint(window);
}

void CloseBlockEditor(HWND window) {
    gBlockEditorOpen = 0;
    ResetEditor();
    Repaint(window);
}

void CreateHomeBlock(HWND window) {
    gBlockEditorOpen = 0;
    // A new block goes in front, right after the "新建" tile, and moves the others one place on. The
    // draft has to be read before ResetEditor clears it, and the list must be changed before it is
    // saved.
    gHomeBlocks.insert(gHomeBlocks.begin(), BlockFromEditor());
    ResetEditor();
    Repaint(window);
    SaveHomeBlocks();
}

void ApplyHomeBlockEdit(HWND window) {
    gBlockEditorOpen = 0;
    // Read before ResetEditor sets it to -1. The range test covers a list that has become shorter
    // since editing began; the draft is then dropped. A block edited at place 2 stays at place 2.
    const int index = gEditedBlockIndex;
    if (index >= 0 && index < static_cast<int>(gHomeBlocks.size())) {
        RetireHomeObject(gHomeBlocks[index]);
        gHomeBlocks[index] = BlockFromEditor();
    }
    ResetEditor();
    Repaint(window);
    SaveHomeBlocks();
}

// Draws from back to front: the page is blurred and darkened, then come the panel, the rows and
// the controls. The controls are only appended here, so the caller must have emptied
// gBlockEditorControls and set its window and dc beforehand.
void PaintBlockEditor(HWND w, HDC dc) {
    RECT client{};
    GetClientRect(w, &client);
    const int width = client.right - client.left;
    // Held to at least 570 so that the bottom buttons, then at 570 - 140 = 430, stay below the
    // last row, which ends at 367 + 50 = 417.
    const int height = std::max(static_cast<int>(client.bottom - client.top), 570);
    const int f = width - 400;
    const COLORREF text = pv::PaletteText();
    BlurDcArea(dc, 4, 4, false, 0, 0, width, height);
    FillRectAlpha(dc, 0, 0, width, height, 180, 0x141414);
    DrawD2DOnLayer(w, dc, [&](HWND, ID2D1RenderTarget* target) {
        DrawRoundRectD2D(target, pv::PaletteTone10(), 200, 125, float(f), float(height - 210), 12, 0.75f, 2,
                         pv::PaletteTone30(), 0.0f, false);
    });
    DrawTextAlignedWithFont(dc, 200, 130, f, 40, L"创建", 20, kBoldYahei, 1, text);
    const int rows[] = {187, 247, 307, 367};
    for (int i = 0; i < 4; ++i) {
        const int y = rows[i];
        // Row 2 is filled with the draft's colour and so serves as its preview.
        DrawSupersampledBox(w, dc,
                            {295, y, f - 120, 50, 12, i == 2 ? gBlockEditorStyle.fillColor : pv::PaletteTone30(), L"",
                             296, y + 1, f - 125, 45});
    }
    const wchar_t* labels[] = {L"名称:", L"封面:", L"颜色:", L"事件:"};
    for (int i = 0; i < 4; ++i) DrawTextAlignedWithFont(dc, 230, 190 + 60 * i, 50, 40, labels[i], 18, kBoldYahei, 0, text);

    // Empty fields show the edit mark. For the event, the text "NULL" counts as empty too, since
    // it stands for no launch string.
    auto shown = [](const std::wstring& field, bool nullToo) {
        return field.empty() || (nullToo && field == L"NULL") ? KeptText(kEditMark) : KeptText(field);
    };
    KestrixControlContainer& c = gBlockEditorControls;
    auto add = [&](const wchar_t* type, int x, int y, int cx, int cy, std::function<void()> click, const wchar_t* label,
                   const KestrixControlStyle& style) {
        // Drawn first, then copied into the container for later clicks. The click functions
        // capture `w` by value because they run after this paint has returned.
        Kestrix::KestrixControl control;
        control.Define(type, x, y, cx, cy, std::move(click), label, style);
        control.RedrawOn(c.window, c.dc, control);
        c.controls.push_back(control);
    };
    add(L"Text", 300, 190, f - 130, 40, [w] { EditBlockName(w); }, shown(gBlockEditorName, false), FieldStyle());
    add(L"Text", 300, 250, f - 130, 40, [w] { EditBlockCover(w); }, shown(gBlockEditorCover, false), FieldStyle());
    add(L"Button", 300, 310, f - 132, 40, [w] { ChooseBlockColour(w); }, kEditMark, gBlockEditorStyle);
    add(L"Text", 300, 370, f - 130, 40, [w] { EditBlockEvent(w); }, shown(gBlockEditorEvent, true), FieldStyle());
    add(L"Button2", width - 550, height - 140, 140, 40, [w] { CloseBlockEditor(w); }, L"关闭", FieldStyle());
    if (gEditedBlockIndex != -1)
        add(L"Button2", width - 380, height - 140, 140, 40, [w] { ApplyHomeBlockEdit(w); }, L"更改", FieldStyle());
    else
        add(L"Button2", width - 380, height - 140, 140, 40, [w] { CreateHomeBlock(w); }, L"创建", FieldStyle());
}
