/*
 * Shows the chest as a topmost full-screen popup whose slots launch, move and edit items, with a
 * side window for scale and effects. Opening loads gChestInventory, and LayoutChestSlots turns it
 * into slot controls; the window procedure passes mouse events to gChestPanel, and handlers that
 * move or edit an item change the inventory, rebuild the controls and redraw. Timer ticks run the
 * slide in and out through gChestSlideStep and gChestSlideOffset. The state is global, so there is
 * one chest window at a time. Each way of closing ends in OnDestroy, which saves before it leaves
 * named-chest mode and resets the state.
 */
#include "mcwidgets/chest/chest_window.h"

#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "markup/kxs_document.h"
#include "mcwidgets/chest/chest_inventory.h"
#include "shell/settings.h"
#include "shell/shell_open.h"
#include "ui/app_window.h"
#include "ui/controls/animation_timer.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/util/data_paths.h"
#include "ui/util/text_util.h"
#include "ui/windows/input_box.h"
#include "ui/windows/own_window.h"
#include "ui/windows/popup_menu.h"

using Kestrix::tarnel::TarnelButton;
using Kestrix::tarnel::TarnelSlider;
using Kestrix::tarnel::TarnelSwitch;

// Reused for each opening: layout stores it as the parent of the slots, and PaintChest attaches it
// to the current window and target again.
Kestrix::tarnel::D2DDCKestrixPanel* gChestPanel = new Kestrix::tarnel::D2DDCKestrixPanel;
// Index 0 holds slot 1. The list is rebuilt rather than updated, so a reference to an item lasts
// over a change only while a shared_ptr holds it.
std::vector<std::shared_ptr<ChestSlot>> gChestSlots;
// -1 with effects off, 0 with no step made yet or the slide over, otherwise the next step of a
// running slide.
double gChestSlideStep = 0;
// Subtracted from the panel's y, so a negative value puts the panel lower on the screen.
int gChestSlideOffset = 0;
// Set while the closing slide runs; it blocks a second close and keeps the animation timer from
// starting again.
BYTE gChestClosing = 0;
BYTE gChestEditMode = 0;
BYTE gChestDragging = 0;
// The slot an item was picked up from; it has a meaning only while gChestDragging is set.
int gChestDragSource = 0;
// Keeps the last slot after the mouse has left it, so the tooltip also depends on
// gChestTooltipShown.
int gChestHoverSlot = 0;
// Cleared by a mouse move and set again when a hovered slot paints itself.
BYTE gChestTooltipShown = 0;
BYTE gChestOpenLatch = 0;
WindowDescriptor gChestWindowDescriptor;
TarnelWindow* gChestSettingsWindow = nullptr;
std::shared_ptr<TarnelSlider> gChestScaleSlider;
std::shared_ptr<TarnelSwitch> gChestEffectsSwitch;
std::shared_ptr<TarnelButton> gChestCloseButton;
std::function<void(const wchar_t* sound)> gChestPlaySound = PlayChestResourceSound;

namespace {

constexpr double kMinimumScale = 0.5;
constexpr double kMaximumScale = 2.2;
constexpr double kGreySliderScale = 2.1;
// Turns a scale into whole slider units: 1.0 shows as 33 and 2.2 as 73. Back again, 16 gives 0.48,
// which the clamp raises to 0.5.
constexpr double kSliderUnitsPerScale = 33.3;
constexpr COLORREF kSliderColour = 0x141414;
constexpr COLORREF kSliderGreyColour = 0x505050;
constexpr std::size_t kMenuTitleLength = 255;

// The frame around the face, relative to the panel origin and times the scale.
struct FramePiece {
    int x, y, w, h;
    COLORREF colour;
};
// Painted in this order, later pieces over earlier ones: the black corner at (7, 4) must follow
// the white bar that starts there. The first piece is the face, whose place and size ChestFaceRect
// repeats.
constexpr FramePiece kFrame[] = {
    {10, 10, 510, 480, 0xC6C6C6}, {4, 10, 6, 480, 0xFFFFFF},   {10, 10, 3, 3, 0xFFFFFF},
    {7, 4, 516, 6, 0xFFFFFF},     {520, 10, 6, 483, 0x555555}, {520, 7, 3, 3, 0xC6C6C6},
    {7, 490, 516, 6, 0x555555},   {1, 10, 3, 480, 0x000000},   {4, 7, 3, 3, 0x000000},
    {7, 4, 3, 3, 0x000000},       {10, 1, 510, 3, 0x000000},   {520, 4, 3, 3, 0x000000},
    {523, 7, 3, 3, 0x000000},     {526, 10, 3, 483, 0x000000}, {4, 490, 3, 3, 0x000000},
    {7, 493, 3, 3, 0x000000},     {10, 496, 513, 3, 0x000000}, {520, 496, 3, 3, 0x000000},
    {523, 493, 3, 3, 0x000000},   {518, 487, 3, 3, 0x555555},
};

// The y of each row of nine slots, times the scale.
constexpr int kRowY[] = {54, 108, 162, 249, 303, 357, 427};

double Scale() { return gMcWidgetScale; }
int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// Gives an empty text for 0 or a number past the end, so gChestHoverSlot can be passed before any
// slot was hovered.
std::wstring SlotText(int slot) {
    if (slot < 1 || slot >= static_cast<int>(gChestInventory.slots.size())) return {};
    return gChestInventory.slots[slot];
}

// The slot's text as the user typed it (a saved slot holds "%20" for its blanks).
std::wstring ShownSlotText(int slot) {
    // "%20" is the one code that saving puts into a text, so it is the one to undo here.
    std::wstring text = SlotText(slot);
    ReplaceAll(text, L"%20", L" ");
    return text;
}

// A backslash marks a text as a path, which decides about the icon, the menu title and whether a
// drag can start.
bool HoldsPath(const std::wstring& text) { return text.find(L'\\') != std::wstring::npos; }

// False at step 0, even when the slide's timer is set but has not ticked; OnMouseMove therefore
// looks at the offset as well.
bool SlideRunning() { return gChestSlideStep != 0 && gChestSlideStep != -1; }

POINT MessagePoint(LPARAM lParam) {
    // The cast to short keeps the sign: 0xFFFF is -1, a point left of or above the client area,
    // and not 65535.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Lets a made-up WM_MOUSEMOVE carry the real cursor position, which brings the hover state back
// after the controls were rebuilt.
LPARAM CursorLParam(HWND hwnd) {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    return MAKELPARAM(p.x, p.y);
}

// Lowers only the path's characters, so the extension must be given in lower case: "A.LNK" matches
// L".lnk".
bool HasExtension(const std::wstring& path, const wchar_t* extension) {
    const std::size_t length = std::wcslen(extension);
    if (path.size() < length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::towlower(path[path.size() - length + i]) != extension[i]) return false;
    return true;
}

// A shortcut goes to explorer.exe as one quoted argument, anything else to "open".
void LaunchChestItem(std::wstring text) {
    // Quotes inside the text would break the single quoted argument built below.
    ReplaceAll(text, L"\"", L"");
    if (!gShellOpen) return;
    if (HasExtension(text, L".lnk")) {
        const std::wstring argument = L"\"" + text + L"\"";
        gShellOpen(nullptr, L"open", L"explorer.exe", argument.c_str(), SW_SHOW);
    } else {
        gShellOpen(nullptr, L"open", text.c_str(), nullptr, SW_SHOW);
    }
}

// "New_Com_Scale" and "New_Com_Fx" of the settings file; absent keys keep the values.
void ReadChestSettings() {
    KxsFileDocument doc(gDataPaths.settingsFileA);
    doc.section = "Main";
    double scale = gMcWidgetScale;
    // The finite check is needed because std::clamp hands a NaN back unchanged.
    if (doc.Get<double>("New_Com_Scale", scale) && std::isfinite(scale)) gMcWidgetScale = scale;
    // Runs even when the key is absent, so a value set elsewhere is brought into range too.
    gMcWidgetScale = std::clamp(gMcWidgetScale, kMinimumScale, kMaximumScale);
    bool effects = gMcWidgetEffects;
    if (doc.Get<bool>("New_Com_Fx", effects)) gMcWidgetEffects = effects;
}

void ClearChestFlags() {
    gChestOpenLatch = 0;
    gChestDragging = 0;
    gChestEditMode = 0;
}

// Called for the click outside the face and for the keys; a close through kMsgChestClose or a
// click during a slide makes no sound.
void PlayCloseSound() {
    if (gMcWidgetEffects && gChestPlaySound) gChestPlaySound(kChestCloseSound);
}

// Every close but a launch: the slide out with effects on, else at once. WM_DESTROY saves.
void CloseChest(HWND hwnd) {
    // A repeated request during the closing slide must not restart it.
    if (gChestClosing) return;
    pv::StopAnimationTimer(hwnd);
    if (gMcWidgetEffects) {
        gChestClosing = 1;
        // SlideStep returns at once for -1, so without this the window would never be destroyed. A
        // step above 0 is kept: closing during the opening slide goes on from that step on the
        // closing curve.
        if (gChestSlideStep == -1) gChestSlideStep = 0;
        SetTimer(hwnd, kChestSlideTimer, 5, nullptr);
    } else {
        DestroyWindow(hwnd);
    }
}

// Works out each y from the slot's resting place instead of adding to the last one, so rounding
// does not pile up. 240 and 10 make the 250 of ChestPanelOrigin, which keeps the slots in line
// with the frame: on a height of 1080 at scale 1, row one (54) rests at 54 + 540 - 250 = 344.
void MoveSlotsTo(double offset) {
    const double s = Scale();
    for (auto& slot : gChestSlots)
        slot->y = static_cast<int>(slot->baseY + ScreenHeight() / 2 - offset - 240 * s - 10 * s);
}

void SlideStep(HWND hwnd) {
    if (gChestSlideStep == -1) return;
    const int step = static_cast<int>(gChestSlideStep);
    const double offset = ChestSlideOffsetAt(step, gChestClosing != 0);
    gChestSlideStep = step + 1;
    gChestSlideOffset = static_cast<int>(offset);
    MoveSlotsTo(offset);
    RedrawChestWindow(hwnd);
    // The last step drawn is kChestSlideTicks - 1; after it the timer stops and the state returns
    // to rest.
    if (gChestSlideStep < kChestSlideTicks) return;
    KillTimer(hwnd, kChestSlideTimer);
    gChestSlideStep = 0;
    gChestSlideOffset = 0;
    if (gChestClosing) {
        // Cleared before DestroyWindow, which runs OnDestroy before it returns.
        gChestClosing = 0;
        DestroyWindow(hwnd);
        return;
    }
    gChestClosing = 0;
}

void RedrawOpenChest() {
    if (HWND hwnd = FindChestWindow()) RedrawChestWindow(hwnd);
}

void ShowChestSettings();

void ShowPanelMenu() {
    PopupMenuDescriptor menu;
    menu.closeMode = kMenuShadowed;
    if (!gChestEditMode) {
        menu.height = 200;
        menu.itemTexts[1] = L"编辑模式";
        menu.itemCallbacks[1] = [] {
            gChestEditMode = 1;
            ShowChestSettings();
            return 0;
        };
    } else {
        menu.height = 95;
        menu.itemTexts[1] = L"打开面板";
        menu.itemCallbacks[1] = [] {
            ShowChestSettings();
            return 0;
        };
        menu.itemTexts[2] = L"退出编辑";
        menu.itemCallbacks[2] = [] {
            gChestEditMode = 0;
            return 0;
        };
    }
    ShowPopupMenu(GetDesktopWindow(), menu);
}

// The slot menu's title: the item's file name, kept for the menu's life.
std::wstring gSlotMenuTitle;

void ShowSlotMenu(int slot) {
    const std::wstring text = ShownSlotText(slot);
    const std::wstring name = FileNameFromPath(text);
    gSlotMenuTitle = HoldsPath(text) ? name.substr(0, kMenuTitleLength) : std::wstring();
    PopupMenuDescriptor menu;
    menu.height = 125;
    // 15 pixels a character within 110 to 200: 5 characters give 110, 10 give 150 and 20 give 200.
    menu.width = std::clamp(static_cast<int>(15 * name.size()), 110, 200);
    menu.closeMode = kMenuShadowed;
    menu.title = gSlotMenuTitle.c_str();
    menu.itemTexts[1] = L"编辑";
    // Captures the slot number and not the control, since the controls may be rebuilt while the
    // menu is up. The shared_ptr found here keeps the item alive while EditChestSlot rebuilds the
    // list.
    menu.itemCallbacks[1] = [slot] {
        if (!FindChestWindow()) return 0;
        std::shared_ptr<ChestSlot> item;
        for (auto& each : gChestSlots)
            if (each->slot == slot) item = each;
        if (item) EditChestSlot(*item);
        return 0;
    };
    menu.itemTexts[2] = L"删除";
    menu.itemCallbacks[2] = [slot] {
        // The chest may have closed since the menu came up, and its inventory is then no longer
        // this window's to change.
        if (!FindChestWindow()) return 0;
        // Changes memory only; the file follows when the window is destroyed.
        if (slot < static_cast<int>(gChestInventory.slots.size())) gChestInventory.slots[slot].clear();
        LayoutChestSlots();
        RedrawOpenChest();
        return 0;
    };
    ShowPopupMenu(GetDesktopWindow(), menu);
}

void OnScaleChanged() {
    // A slider value of 50 gives 50 / 33.3, about 1.5.
    gMcWidgetScale = std::clamp(gChestScaleSlider->value / kSliderUnitsPerScale, kMinimumScale, kMaximumScale);
    gChestScaleSlider->color = gMcWidgetScale > kGreySliderScale ? kSliderGreyColour : kSliderColour;
    LayoutChestSlots();
    // The settings window can outlive the chest, so there may be nothing to redraw. The mouse
    // message comes after the layout because the new controls have no hover state yet.
    if (HWND hwnd = FindChestWindow()) {
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, CursorLParam(hwnd));
        RedrawChestWindow(hwnd);
    }
}

void OnEffectsChanged() {
    gMcWidgetEffects = gChestEffectsSwitch->state != 0;
    // Keeps the step in line with the switch: -1 makes SlideStep do nothing, and 0 lets the next
    // close slide from its start.
    gChestSlideStep = gMcWidgetEffects ? 0 : -1;
    // Saved at once, while a new scale waits for the close button or the end of the chest window.
    SaveSettings();
}

void PrepareSettingsWindow() {
    const double g = gDpiScale;
    if (!gChestSettingsWindow) gChestSettingsWindow = new TarnelWindow;
    TarnelWindow& w = *gChestSettingsWindow;
    // Starts 320 units from the right edge but is 340 wide, so 20 lie off the screen: at 1920
    // pixels and no scaling it spans 1600 to 1940.
    w.Init(ScreenWidth() - static_cast<int>(320 * g), 0, static_cast<int>(340 * g), ScreenHeight(),
           kChestSettingsClass, kChestSettingsTitle);
    w.hInstance = gInstance;
    w.closeOnDeactivate = 1;
    w.keepTopmost = 1;
    w.cornerRadius = 15;
    w.frameMode = 1;
    w.paintFunction = PaintChestSettings;
    // The slider is kept between openings, so its handler is bound once.
    if (!gChestScaleSlider) {
        gChestScaleSlider = std::make_shared<TarnelSlider>();
        gChestScaleSlider->onChange = OnScaleChanged;
    }
    gChestScaleSlider->SetRect(20, 125, 280, 40);
    gChestScaleSlider->caption.clear();
    gChestScaleSlider->color = kSliderColour;
}

using pv::FindOwnWindow;

void ShowChestSettings() {
    // A second request brings the open window forward instead of making another over the same
    // TarnelWindow object.
    if (HWND open = FindOwnWindow(kChestSettingsClass, kChestSettingsTitle)) {
        SetForegroundWindow(open);
        return;
    }
    PrepareSettingsWindow();
    gChestSettingsWindow->Create();
}

// Starts the slide in, or with effects off lays the slots out at rest and draws them at once.
// Until the first tick of a slide the panel stays where OpenChestWindow put it.
void OnWindowCreated(HWND hwnd) {
    if (gMcWidgetEffects) {
        if (gChestPlaySound) gChestPlaySound(kChestOpenSound);
        gChestSlideStep = 0;
        SetTimer(hwnd, kChestSlideTimer, 5, nullptr);
    } else {
        gChestSlideStep = -1;
        gChestSlideOffset = 0;
        LayoutChestSlots();
        RedrawChestWindow(hwnd);
    }
    gChestClosing = 0;
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
}

void OnMouseMove(HWND hwnd, LPARAM lParam) {
    // No hovering while the panel moves; the offset test also covers the time before the first
    // tick, when the step is still 0.
    if (SlideRunning() || gChestSlideOffset != 0) return;
    // Windows drops the request once it has sent WM_MOUSELEAVE, so it is renewed with each move.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, HOVER_DEFAULT};
    TrackMouseEvent(&track);
    // Cleared before the dispatch, so that the tooltip stays only if a hovered slot sets the flag
    // again while painting.
    gChestTooltipShown = 0;
    if (gChestPanel->DispatchMouse(MessagePoint(lParam), kTarnelMouseMove) != 0) RedrawChestWindow(hwnd);
}

// Tests the face without its border; PtInRect leaves out the right and bottom edges.
bool OnFace(LPARAM lParam) {
    const RECT face = ChestFaceRect(ScreenWidth(), ScreenHeight(), gChestSlideOffset);
    const POINT p = MessagePoint(lParam);
    return PtInRect(&face, p) != FALSE;
}

void OnLeftButtonUp(HWND hwnd, LPARAM lParam) {
    // A click during a slide only closes; it launches nothing.
    if (SlideRunning()) {
        // During the slide in, the click turns it into a close; during the slide out it is
        // ignored.
        if (!gChestClosing) {
            ClearChestFlags();
            CloseChest(hwnd);
        }
        return;
    }
    if (OnFace(lParam)) {
        // A slot's click may launch its item and destroy the window, so hwnd is not used after
        // this.
        gChestPanel->DispatchMouse(MessagePoint(lParam), kTarnelLeftUp);
        return;
    }
    PlayCloseSound();
    ClearChestFlags();
    CloseChest(hwnd);
}

void OnRightButtonUp(HWND hwnd, LPARAM lParam) {
    if (SlideRunning()) return;
    // HotbarItem::OnMouse gives 0 even for a right click it has no use for; the panel menu needs a
    // -1 and a point on the face.
    if (gChestPanel->DispatchMouse(MessagePoint(lParam), kTarnelRightUp) == -1 && OnFace(lParam)) ShowPanelMenu();
    if (IsWindow(hwnd)) RedrawChestWindow(hwnd);
}

void OnKeyDown(HWND hwnd, WPARAM key) {
    if (key != 'E' && key != VK_ESCAPE) return;
    // A held key repeats WM_KEYDOWN; without this test the sound would start again during the
    // slide out.
    if (gChestClosing) return;
    PlayCloseSound();
    ClearChestFlags();
    gChestTooltipShown = 0;
    CloseChest(hwnd);
}

// Ends the session for each way of closing. SaveChest must come before LeaveNamedChest, which
// clears the named mode and puts the main rows over the named ones: in the other order the named
// chest's changes would be lost.
void OnDestroy(HWND hwnd) {
    gChestEditMode = 0;
    gChestOpenLatch = 0;
    SaveSettings();
    SaveChest();
    LeaveNamedChest();
    KillTimer(hwnd, kChestSlideTimer);
    pv::StopAnimationTimer(hwnd);
    gChestTooltipShown = 0;
    gChestDragging = 0;
    gChestClosing = 0;
    gChestSlideStep = 0;
    gChestSlideOffset = 0;
    // A closed chest keeps no icons.
    gChestSlots.clear();
    // The window handle ends with this message, so the panel must not keep it or the target.
    AttachChestPanel(nullptr, nullptr, 0, 0);
}

}  // namespace

namespace Components::MCWidgets::newChest {

// The item owns the icon reference made in LayoutChestSlots, so dropping the last shared_ptr to an
// item also frees its bitmap.
HotbarItem::~HotbarItem() {
    if (icon) icon->Release();
}

// Takes the new text into the inventory in memory and gives 0; other events get -1. The number
// check guards against a list that is shorter than the slot number.
int HotbarItem::OnText(POINT, int eventType, std::wstring newText) {
    if (eventType != kTarnelText) return -1;
    if (slot < static_cast<int>(gChestInventory.slots.size())) gChestInventory.slots[slot] = std::move(newText);
    RedrawOpenChest();
    return 0;
}

int HotbarItem::OnMouse(POINT, int eventType) {
    switch (eventType) {
    // May destroy the window, and OnDestroy then clears gChestSlots, so no member is used after
    // the call.
    case kTarnelLeftUp: OnClick(); break;
    case kTarnelLeftDown: OnPress(); break;
    case kTarnelMouseMove:
        hovered = 1;
        gChestHoverSlot = slot;
        RedrawChestWindow(window);
        break;
    case kTarnelRightUp: {
        // In edit mode a right click brings the slot's menu, so drags cannot start or end there.
        if (gChestEditMode) {
            ShowSlotMenu(slot);
            break;
        }
        // Picking up needs a path, but a drop is taken by any slot, empty ones included.
        if (!HoldsPath(SlotText(slot)) && !gChestDragging) break;
        if (!gChestDragging) {
            // A drag is two right clicks, not a held button: the first notes the source and hides
            // its icon, which PaintChest then draws at the cursor, and the second drops it.
            gChestDragSource = slot;
            gChestDragging = 1;
            showIcon = 0;
            SendMessageW(window, WM_MOUSEMOVE, 0, CursorLParam(window));
            break;
        }
        // Dropping swaps the two texts, so an item put on an empty slot moves there, and one
        // dropped on its own slot stays. Nothing is overwritten.
        gChestDragging = 0;
        auto& slots = gChestInventory.slots;
        if (gChestDragSource >= 1 && gChestDragSource < static_cast<int>(slots.size()) &&
            slot < static_cast<int>(slots.size()))
            std::swap(slots[gChestDragSource], slots[slot]);
        // Copied to a local because LayoutChestSlots drops this item from gChestSlots; its members
        // must not be read afterwards.
        HWND hwnd = window;
        LayoutChestSlots();
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, CursorLParam(hwnd));
        RedrawChestWindow(hwnd);
        break;
    }
    default: break;
    }
    return 0;
}

void HotbarItem::Paint(HWND, ID2D1RenderTarget* onTarget) {
    const double s = Scale();
    const float fx = static_cast<float>(x), fy = static_cast<float>(y), n = static_cast<float>(cx);
    const float edge = static_cast<float>(2 * s);
    FillRectD2D(onTarget, hovered ? 0x3CA86C : 0x8B8B8B, fx, fy, n, n, 1.0f);
    FillRectD2D(onTarget, 0x373737, fx, fy, edge, n, 1.0f);
    FillRectD2D(onTarget, 0x373737, fx, fy, n, edge, 1.0f);
    // The light bottom and right edges come after the dark ones and so cover the corners where
    // they meet.
    FillRectD2D(onTarget, 0xFFFFFF, fx, fy + n - edge, n, edge, 1.0f);
    FillRectD2D(onTarget, 0xFFFFFF, fx + n - edge, fy, edge, n, 1.0f);
    // An inset of 4.5 and a size 8.5 less than the slot's: a 54 pixel slot at scale 1 gets a 45
    // pixel icon, the size PaintChest uses for a dragged one.
    if (showIcon && icon)
        DrawBitmapD2D(icon, onTarget, static_cast<int>(x + 4.5 * s), static_cast<int>(y + 4.5 * s),
                      static_cast<int>(n - 8.5 * s));
    // Tells PaintChest, which tests the flag after adding the slots, that a tooltip is due.
    if (hovered) gChestTooltipShown = 1;
}

int HotbarItem::OnClick() {
    // Texts of up to two characters, such as "C:", do not count as items. Longer ones are launched
    // even without a backslash, though a drag needs one.
    const std::wstring item = ShownSlotText(slot);
    // Nothing to launch: the screen stays.
    if (item.size() <= 2 || IsEmptyChestSlot(item)) return 0;
    LaunchChestItem(item);
    gChestOpenLatch = 0;
    gChestTooltipShown = 0;
    gChestDragging = 0;
    gChestEditMode = 0;
    // Launching closes without the slide, so both timers are stopped here. The handle is held in a
    // local, as DestroyWindow runs OnDestroy, which saves the chest and lets go of the slots.
    HWND hwnd = window;
    KillTimer(hwnd, kChestSlideTimer);
    pv::StopAnimationTimer(hwnd);
    DestroyWindow(hwnd);
    return 0;
}

// Notes the window that the mouse handlers later redraw, so the item must have been through here
// before it gets mouse events.
void HotbarItem::Create(HWND onWindow, ID2D1RenderTarget* onTarget, std::shared_ptr<HotbarItem>) {
    window = onWindow;
    Paint(onWindow, onTarget);
}

}  // namespace Components::MCWidgets::newChest

void PlayChestResourceSound(const wchar_t* sound) {
    // Asynchronous, so the sound plays on while the window slides; with SND_NODEFAULT a resource
    // that is not found stays silent.
    PlaySoundW(sound, GetModuleHandleW(nullptr), SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

HWND FindChestWindow() { return FindOwnWindow(kChestWindowClass, kChestWindowTitle); }

// Centres the panel and shifts it by the slide. On 1920 x 1080 at scale 1 the resting origin is
// (695, 290); an offset of -800 gives y 1090, just below the screen.
POINT ChestPanelOrigin(int screenWidth, int screenHeight, int slideOffset) {
    const double s = Scale();
    return {static_cast<int>(screenWidth / 2 - 265 * s), static_cast<int>(screenHeight / 2 - 250 * s - slideOffset)};
}

// Follows the first piece of kFrame. On 1920 x 1080 at scale 1 and at rest the face runs from
// (705, 300) to (1215, 780).
RECT ChestFaceRect(int screenWidth, int screenHeight, int slideOffset) {
    const double s = Scale();
    const POINT o = ChestPanelOrigin(screenWidth, screenHeight, slideOffset);
    const int left = static_cast<int>(o.x + 10 * s), top = static_cast<int>(o.y + 10 * s);
    return {left, top, left + static_cast<int>(510 * s), top + static_cast<int>(480 * s)};
}

// Opening follows distance * (u - 1)^3, from the full distance below up to 0 and slowing down;
// closing follows -distance * u^3, starting slowly and speeding up downwards. With a distance of
// 800, opening starts at -800 and both curves give -100 halfway.
int ChestSlideOffsetAt(int step, bool closing) {
    const double u = step / static_cast<double>(kChestSlideTicks);
    const double distance = kChestSlideDistance * gDpiScale;
    if (closing) return static_cast<int>(-distance * u * u * u);
    return static_cast<int>(distance * ((u - 1) * (u - 1) * (u - 1) + 1) - distance);
}

std::shared_ptr<ChestSlot> MakeChestHotbarItem() { return std::make_shared<ChestSlot>(); }

void AttachChestPanel(HWND hwnd, ID2D1RenderTarget* target, int offsetX, int offsetY) {
    gChestPanel->Attach(hwnd, target);
    gChestPanel->offsetX = offsetX;
    gChestPanel->offsetY = offsetY;
}

// Builds the controls anew from the inventory, so call it after changing slot texts or the scale.
// Hover flags and hidden icons start afresh, which is why callers often send a mouse move
// afterwards.
void LayoutChestSlots() {
    gChestSlots.clear();
    const double s = Scale();
    // At other steps the slots are laid out at rest; a running slide sets their y again at its
    // next tick through MoveSlotsTo.
    const int offset = (gChestSlideStep == 0 || gChestSlideStep == 1) ? gChestSlideOffset : 0;
    const POINT o = ChestPanelOrigin(ScreenWidth(), ScreenHeight(), offset);
    AttachChestPanel(nullptr, nullptr, o.x, o.y);
    const int size = static_cast<int>(54 * s);
    for (int slot = 1; slot <= kChestLastSlot; ++slot) {
        // Nine to a row: slot 10 is row 1, column 0, and slot 63 is row 6, column 8.
        const int row = (slot - 1) / 9, column = (slot - 1) % 9;
        auto item = MakeChestHotbarItem();
        item->parent = gChestPanel;
        // Columns are 55 units apart and slots 54 wide, which leaves a gap of one; the last column
        // ends at 19 + 440 + 54 = 513, inside the face.
        item->x = static_cast<int>(o.x + static_cast<int>(55 * column * s) + 19 * s);
        item->cx = item->cy = size;
        // Kept apart from y, so that a slide can start from the resting place at each step.
        item->baseY = static_cast<int>(kRowY[row] * s);
        item->y = o.y + item->baseY;
        item->slot = slot;
        const std::wstring text = ShownSlotText(slot);
        // A Direct2D bitmap is tied to the target that made it, so icons are made on the shared DC
        // target and must be drawn there.
        if (HoldsPath(text)) item->icon = CreateBitmapFromShellIcon(SharedDcRenderTarget(), text.c_str(), static_cast<int>(37 * s));
        gChestSlots.push_back(std::move(item));
    }
}

void PaintChest(HWND hwnd, ID2D1RenderTarget* target) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const double s = Scale();
    const float fs = static_cast<float>(s);
    // Comes first, since it covers the whole client area.
    FillRectD2D(target, 0x000000, 0, 0, static_cast<float>(client.right), static_cast<float>(client.bottom), 0.5f);
    const POINT o = ChestPanelOrigin(ScreenWidth(), ScreenHeight(), gChestSlideOffset);
    const float x0 = static_cast<float>(o.x), y0 = static_cast<float>(o.y);
    for (const FramePiece& r : kFrame)
        FillRectD2D(target, r.colour, x0 + r.x * fs, y0 + r.y * fs, r.w * fs, r.h * fs, 1.0f);
    DrawTextD2D(target, L"箱子", static_cast<int>(x0 + 20 * s), static_cast<int>(y0 + 28 * s),
                static_cast<int>(50 * s), static_cast<int>(30 * s), 22 * fs, 0x464546, L"UniFont", 1.0f);
    DrawTextD2D(target, L"物品栏", static_cast<int>(x0 + 20 * s), static_cast<int>(y0 + 222 * s),
                static_cast<int>(120 * s), static_cast<int>(30 * s), 22 * fs, 0x464546, L"UniFont", 1.0f);
    AttachChestPanel(hwnd, target, o.x, o.y);
    // The slots go in before the tooltip part, which reads the flag set by HotbarItem::Paint and
    // must lie on top of them.
    for (auto& slot : gChestSlots) gChestPanel->Add(slot);

    // Read live, because redraws also come from timers and menus, which bring no mouse position.
    const POINT cursor = [hwnd] {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(hwnd, &p);
        return p;
    }();
    // A drag shows the picked-up icon with its corner at the cursor and leaves out the tooltip.
    if (gChestDragging) {
        for (auto& slot : gChestSlots)
            if (slot->slot == gChestDragSource && slot->icon)
                DrawBitmapD2D(slot->icon, target, cursor.x, cursor.y, static_cast<int>(45.5 * s));
        return;
    }
    const std::wstring hovered = ShownSlotText(gChestHoverSlot);
    if (!gChestTooltipShown || hovered.size() <= 2) return;
    const std::wstring name = FileNameFromPath(hovered);
    // 10 pixels a character between the two bounds. std::clamp needs an upper bound that is not
    // below the lower one, hence the max: at DPI scale 2 and widget scale 0.5, 200 * 0.5 = 100
    // would fall below 120.
    const int w = std::clamp(static_cast<int>(10 * name.size()), static_cast<int>(60 * gDpiScale),
                             std::max(static_cast<int>(60 * gDpiScale), static_cast<int>(200 * s)));
    const float cx = static_cast<float>(cursor.x), cy = static_cast<float>(cursor.y), fw = static_cast<float>(w);
    DrawRoundRectD2D(target, 0x1B0C1A, cx, cy, fw * fs, 30 * fs, 0, 1.0f, 6 * fs, 0x5F0B2B, 1.0f, false);
    // Four bars, 3 units thick, frame the box; the side ones are 34 high to reach 2 units past the
    // 30 of the box at either end.
    FillRectD2D(target, 0x1E0F1D, cx - 2 * fs, cy - 5 * fs, (fw + 5) * fs, 3 * fs, 1.0f);
    FillRectD2D(target, 0x1E0F1D, cx - 5 * fs, cy - 2 * fs, 3 * fs, 34 * fs, 1.0f);
    FillRectD2D(target, 0x1E0F1D, cx - 2 * fs, cy + 32 * fs, (fw + 5) * fs, 3 * fs, 1.0f);
    FillRectD2D(target, 0x1E0F1D, cx + (fw + 2) * fs, cy - 2 * fs, 3 * fs, 34 * fs, 1.0f);
    DrawTextFontD2D(target, name.c_str(), cx, cy + 10 * fs, fw * fs, 40 * fs, 12 * fs, 0xF4F4F4, L"Mojang", 1.0f, 1);
}

// Paints at once instead of marking the window for WM_PAINT. A null or dead handle is ignored, so
// callers need not know whether the chest has closed.
void RedrawChestWindow(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd)) return;
    PresentLayeredWithDcTarget(hwnd, PaintChest);
    // Timer 11 runs only while a control animates; a closing chest has stopped it for good.
    if (!gChestClosing) pv::SyncAnimationTimer(hwnd, 16);
}

void EditChestSlot(ChestSlot& item) {
    // Copied first, as the dialog may outlast the current layout; item is not read again after
    // this.
    const int slot = item.slot;
    HWND hwnd = FindChestWindow();
    std::wstring initial = ShownSlotText(slot);
    // A stored "NULL" or the cancel mark would otherwise appear as text to edit.
    if (initial == kEditDialogCancelled || initial == L"NULL") initial.clear();
    ShowEditDialog(hwnd, nullptr, 0, 0, initial.c_str(), 1, 0, 0);
    // The dialog leaves its answer in a global; null counts as cancelled.
    const std::wstring answer = gEditDialogResult ? gEditDialogResult : kEditDialogCancelled;
    // An empty answer is accepted and clears the slot. One with '#' is dropped, as the main file
    // marks its section with that character.
    if (answer != kEditDialogCancelled && answer.find(L'#') == std::wstring::npos &&
        slot < static_cast<int>(gChestInventory.slots.size()))
        gChestInventory.slots[slot] = answer;
    LayoutChestSlots();
    RedrawOpenChest();
}

void PaintChestSettings(HWND hwnd, ID2D1RenderTarget* target) {
    const double g = gDpiScale;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Back to unscaled units: a client width of 510 at a DPI scale of 1.5 gives 340, and the fixed
    // coordinates below are in the same units.
    const float w = static_cast<float>(client.right / g), h = static_cast<float>(client.bottom / g);
    FillRectD2D(target, 0xF4F4F4, 0, 0, w, h, 1.0f);
    if (!gChestSettingsWindow) return;
    auto* panel = gChestSettingsWindow->panel;
    panel->Attach(hwnd, target);
    DrawTextWeightD2D(target, L"\uF2D0", 30, 41, 150, 32, 36, 0x141414, L"Font Awesome 6 Free", 0.95f, 400);
    DrawTextWeightD2D(target, L"箱子设置", 90, 40, 150, 32, 28, 0x141414, L"Microsoft YaHei UI", 1.0f, 700);
    DrawTextWeightD2D(target, L"UI缩放", 30, 100, 150, 32, 16, 0x141414, L"Microsoft YaHei UI", 0.95f, 400);
    DrawTextWeightD2D(target, L"特效开关", 30, 190, 150, 32, 16, 0x141414, L"Microsoft YaHei UI", 0.95f, 400);
    if (gChestScaleSlider) {
        // Set from the current scale at each paint, so the slider also follows a scale that was
        // read or changed elsewhere.
        gChestScaleSlider->value = static_cast<int>(Scale() * kSliderUnitsPerScale);
        panel->Add(gChestScaleSlider);
    }
    if (!gChestEffectsSwitch) {
        gChestEffectsSwitch = std::make_shared<TarnelSwitch>();
        gChestEffectsSwitch->onToggle = OnEffectsChanged;
    }
    TarnelSwitch& sw = *gChestEffectsSwitch;
    // Mirrors the setting at each paint; the switch itself is made once and keeps its handler.
    sw.state = gMcWidgetEffects ? 1 : 0;
    sw.switchX = 105;
    sw.switchY = 187;
    sw.switchWidth = 50;
    sw.switchHeight = 25;
    sw.offKnobColor = 0xF4F4F4;
    sw.offBorderColor = pv::PaletteTone30();
    sw.offTrackColor = 0x141414;
    sw.onKnobColor = 0xF4F4F4;
    sw.onBorderColor = pv::PaletteTone30();
    sw.onTrackColor = 0xC85C6C;
    panel->Add(gChestEffectsSwitch);
    if (!gChestCloseButton) {
        gChestCloseButton = Kestrix::tarnel::MakeTarnelButton();
        // The button outlives the window it is shown in, so its handler looks the window up
        // instead of holding a handle.
        gChestCloseButton->Set(30, 0, 260, 30, L"关闭", 0xF4F4F4, 15, 0x141414, [] {
            SaveSettings();
            if (HWND open = FindOwnWindow(kChestSettingsClass, kChestSettingsTitle)) DestroyWindow(open);
        });
    }
    // Renewed at each paint, because it hangs 70 units above the bottom edge of the current
    // height.
    gChestCloseButton->SetRect(30, static_cast<int>(h) - 70, 260, 30);
    panel->Add(gChestCloseButton);
}

void OpenChestWindow() {
    // Works as a toggle: with a chest already open the call closes it and opens nothing.
    if (HWND open = FindChestWindow()) {
        SendMessageW(open, pv::kMsgChestClose, 0, 0);
        return;
    }
    gChestClosing = 0;
    ReadChestSettings();
    // Comes after the settings are read, as it needs the new scale. It starts the panel 800 units
    // lower, where the slide in picks it up.
    gChestSlideOffset = static_cast<int>(Scale() * -800);
    gChestSlideStep = 0;
    if (!gMcWidgetEffects) {
        gChestSlideOffset = 0;
        gChestSlideStep = -1;
    }
    WindowDescriptor& d = gChestWindowDescriptor;
    d.hInstance = gInstance;
    d.className = kChestWindowClass;
    d.title = kChestWindowTitle;
    d.wndProc = ChestWindowProc;
    d.style = WS_POPUP;
    d.x = 0;
    d.y = 0;
    d.width = ScreenWidth();
    d.height = ScreenHeight();
    d.borderless = 1;
    // Must come before the window is made, since WM_CREATE already paints the slots.
    LayoutChestSlots();
    const int made = CreateWindowFromDescriptor(d, [](HWND hwnd) {
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    });
    // With no window there is no WM_DESTROY to do this, so the slots and named-chest mode are
    // dropped here.
    if (made != 1) {
        gChestSlots.clear();
        LeaveNamedChest();
    }
}

// Gives 0 only when a window with the Minecraft frame's class and title exists, and otherwise 1,
// also when it closed an open chest.
int OpenChest() {
    if (FindWindowW(kMinecraftFrameClass, kMinecraftFrameTitle)) return 0;
    if (HWND open = FindChestWindow()) {
        // Only closed: nothing is reloaded, so the moves made in it are kept.
        SendMessageW(open, pv::kMsgChestClose, 0, 0);
        return 1;
    }
    // With a named chest, LoadNamedChest has already filled the inventory; Load would replace
    // those rows and end the mode.
    if (!gNamedChestOpen) gChestInventory.Load();
    OpenChestWindow();
    return 1;
}

int OpenNamedChest(const wchar_t* name) {
    if (!name || !IsValidChestName(name)) return 0;
    if (FindWindowW(kMinecraftFrameClass, kMinecraftFrameTitle)) return 0;
    // Closes before anything is loaded: LoadNamedChest would otherwise swap the inventory under
    // the open window, whose save would then go to the wrong chest.
    if (HWND open = FindChestWindow()) {
        SendMessageW(open, pv::kMsgChestClose, 0, 0);
        return 1;
    }
    LoadNamedChest(name);
    // OpenChest finds gNamedChestOpen set and keeps the rows just loaded.
    return OpenChest();
}

LRESULT CALLBACK ChestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        RedrawChestWindow(hwnd);
        SetFocus(hwnd);
        return 0;
    case pv::kMsgWindowCreated:
        OnWindowCreated(hwnd);
        return 0;
    case WM_TIMER:
        if (wParam == kChestSlideTimer) {
            SlideStep(hwnd);
        } else if (wParam == pv::kTimerAnimate) {
            RedrawChestWindow(hwnd);
        }
        return 0;
    case pv::kMsgChestClose:
        ClearChestFlags();
        gChestTooltipShown = 1;
        CloseChest(hwnd);
        return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, lParam); return 0;
    case WM_LBUTTONDOWN: gChestPanel->DispatchMouse(MessagePoint(lParam), kTarnelLeftDown); return 0;
    case WM_LBUTTONUP: OnLeftButtonUp(hwnd, lParam); return 0;
    case WM_RBUTTONDOWN: gChestPanel->DispatchMouse(MessagePoint(lParam), kTarnelRightDown); return 0;
    case WM_RBUTTONUP: OnRightButtonUp(hwnd, lParam); return 0;
    case WM_MOUSELEAVE:
        // WM_MOUSELEAVE carries no position in lParam, so the point passed on is (0, 0) and only
        // the event type counts.
        gChestPanel->DispatchMouse(MessagePoint(lParam), kTarnelMouseLeave);
        RedrawChestWindow(hwnd);
        return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, wParam); return 0;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        // In WM_WINDOWPOSCHANGING the structure can still be altered before the change takes
        // effect, which keeps the chest among the topmost windows.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // Only validates the window, as the content comes from RedrawChestWindow; without the Begin
    // and End pair WM_PAINT would keep coming.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY: OnDestroy(hwnd); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
