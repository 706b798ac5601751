/*
 * Draws a row of item slots on a layered desktop window and turns mouse, keys, hotkeys and file
 * drops into changes to the chest inventory they show. Window messages go through the panel to the
 * slot under the pointer; the slot edits or opens its inventory entry, asks for a redraw and
 * saves. A redraw paints the bar at the current vertical offset and then works out the offset for
 * the next paint, so animations advance by painting, with the timer asking for more paints while
 * one runs. ShowHotbar sets the scale and slots before it creates the window, because painting and
 * hit tests both read them.
 */
#include "mcwidgets/hotbar/hotbar_window.h"

#include <shellapi.h>

#include <algorithm>
#include <cmath>

#include "mcwidgets/chest/chest_inventory.h"
#include "mcwidgets/chest/chest_window.h"
#include "mcwidgets/hotbar/hotbar_files.h"
#include "mcwidgets/hotbar/hotbar_hotkeys.h"
#include "shell/launch_router.h"
#include "shell/shell_open.h"
#include "ui/app_window.h"
#include "ui/controls/animation_timer.h"
#include "ui/controls/click_model.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/gdi_scope.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/util/text_util.h"
#include "ui/windows/own_window.h"
#include "ui/windows/popup_menu.h"
#include "ui/windows/slider_popup.h"

double gHotbarScale = 1.0;
WindowDescriptor gHotbarDescriptor;
Kestrix::tarnel::D2DDCKestrixPanel* gHotbarPanel = new Kestrix::tarnel::D2DDCKestrixPanel;
std::vector<std::shared_ptr<HotbarSlot>> gHotbarSlots;
// Vertical offset of the bar in unscaled units; drawing and hit tests multiply it by the scale.
// StepAnimations rewrites it after each paint.
int gHotbarBarOffset = kHotbarRestOffset;
BYTE gHotbarHidden = 0;
BYTE gHotbarSceneShown = 0;
// Inventory entry chosen by the last right click, not a slot index: kHotbarFirstSlot plus the
// index, or 0 for none.
int gHotbarSelectedSlot = 0;
BYTE gHotbarPresetBounce = 0;
BYTE gHotbarZChanged = 0;
// 1 while the bar holds its one share of gAnimationCount, so repeated starts or ends cannot
// unbalance that count.
int gHotbarAnimating = 0;
int gHotbarHideStep = 0, gHotbarBounceStep = 0, gHotbarRiseStep = 0;
std::function<void()> gHotbarOpenChest = [] {
    if (gLaunchHandlers.openMainChest) gLaunchHandlers.openMainChest();
};
HotbarSceneHooks gHotbarSceneHooks;

namespace {

constexpr int kHideSteps = 20;
constexpr int kBounceEnd = 15;
constexpr int kRiseEnd = 19;
constexpr int kHiddenOffset = 155;
constexpr COLORREF kOutlineColour = 0x020202;

// Keys held down while the bar has the focus, from its own key messages.
BYTE gHeldC = 0;
// C and X are tracked apart from the digit, so the chord works however long the letter has been
// down.
BYTE gHeldX = 0;

double HS() { return gHotbarScale; }

// Out-of-range entries, including entry 0 and an inventory not loaded yet, give an empty text, so
// painting needs no check of its own.
std::wstring SlotText(int entry) {
    if (entry < 1 || entry >= static_cast<int>(gChestInventory.slots.size())) return {};
    return gChestInventory.slots[entry];
}

std::wstring ShownText(int entry) {
    std::wstring text = SlotText(entry);
    ReplaceAll(text, L"%20", L" ");
    return text;
}

// Texts of one or two characters count as empty, so a bare "C:" is no item.
bool HoldsItem(const std::wstring& text) { return text.size() > 2 && !IsEmptyChestSlot(text); }

// The casts to short keep the sign: a low word of 0xFFFF is x = -1, not 65535.
POINT MessagePoint(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Left and top are inside, right and bottom outside. Each value is truncated on its own, so x 1
// with w 191.04 covers 1 to 191.
bool InRect(POINT p, double x, double y, double w, double h) {
    const int left = static_cast<int>(x), top = static_cast<int>(y);
    return p.x >= left && p.y >= top && p.x < left + static_cast<int>(w) && p.y < top + static_cast<int>(h);
}

// True means the inventory has exactly kChestEntryCount entries, which callers rely on before they
// index it directly. A list of another size is loaded again first, which replaces what it held.
bool EnsureInventory() {
    if (gChestInventory.slots.size() != kChestEntryCount) gChestInventory.Load();
    return gChestInventory.slots.size() == kChestEntryCount;
}

// The shell keeps its icon view under a WorkerW or under Progman, so both are tried. Null leaves
// the new bar without an owner.
HWND DesktopView() {
    if (HWND worker = FindWindowExW(nullptr, nullptr, L"WorkerW", nullptr))
        if (HWND view = FindWindowExW(worker, nullptr, L"SHELLDLL_DefView", nullptr)) return view;
    if (HWND progman = FindWindowW(L"Progman", nullptr))
        return FindWindowExW(progman, nullptr, L"SHELLDLL_DefView", nullptr);
    return nullptr;
}

// The bar may take the focus while the desktop, no window or one of ours is in front.
bool MayTakeFocus() {
    HWND front = GetForegroundWindow();
    if (!front) return true;
    DWORD pid = 0;
    GetWindowThreadProcessId(front, &pid);
    if (pid == GetCurrentProcessId()) return true;
    wchar_t name[64] = {};
    GetClassNameW(front, name, 64);
    return lstrcmpW(name, L"Progman") == 0 || lstrcmpW(name, L"WorkerW") == 0 || front == GetDesktopWindow();
}

// The flag is tested first because each running frame calls this, while the shared count may rise
// by one only.
void StartAnimation() {
    if (gHotbarAnimating) return;
    gHotbarAnimating = 1;
    ++gAnimationCount;
}

void EndAnimation() {
    if (!gHotbarAnimating) return;
    gHotbarAnimating = 0;
    --gAnimationCount;
}

// Moves the animations one step on and sets R for the next paint.
void StepAnimations() {
    bool moving = false;
    if (gHotbarHidden && gHotbarHideStep < kHideSteps) {
        ++gHotbarHideStep;
        moving = true;
    } else if (!gHotbarHidden && gHotbarHideStep > 0) {
        --gHotbarHideStep;
        moving = true;
    }
    // Taken even when nothing moves: a fully hidden bar stays at step 20 and so keeps its hidden
    // offset.
    int r = HotbarHideOffset(gHotbarHideStep, gHotbarHidden != 0);
    if (gHotbarPresetBounce) {
        moving = true;
        // Fifteen frames with t = c / 16. The first seven lift the bar, by about 2.9 units at c =
        // 4 (t = 0.25); from c = 8 it is pushed down by 5 x t cubed less the scale. Frame 15 puts
        // it at rest and clears the step for the next bounce.
        const int c = ++gHotbarBounceStep;
        const double t = c * 0.0625;
        if (c < 8) {
            r = static_cast<int>(r - ((t - 1) * (t - 1) * (t - 1) + 1) * 0.5 * 10);
        } else {
            r = static_cast<int>(r + t * t * t * 0.5 * 10 - HS());
        }
        if (c >= kBounceEnd) {
            r = kHotbarRestOffset;
            gHotbarBounceStep = 0;
            gHotbarPresetBounce = 0;
        }
    }
    if (gHotbarZChanged) {
        moving = true;
        const int s = ++gHotbarRiseStep;
        // u runs from -0.95 to -0.05, a fast start that slows down. Step 1 gives 155 - 18.5, cut
        // to 136, and step 10 gives 155 - 113.75, cut to 41; step 19 lands on the rest offset.
        const double u = s / 20.0 - 1;
        r = static_cast<int>(kHiddenOffset - (u * u * u + 1) * 0.5 * 260);
        if (s >= kRiseEnd) {
            r = kHotbarRestOffset;
            gHotbarRiseStep = 0;
            gHotbarZChanged = 0;
        }
    }
    gHotbarBarOffset = r;
    if (moving) {
        StartAnimation();
    } else {
        EndAnimation();
    }
}

// z is 0 for the bottom and 2 for topmost; other values leave the window where it stands.
void ApplyZOrder(HWND hwnd) {
    const int z = gHotbarSettings.z;
    if (z != 0 && z != 2) return;
    SetWindowPos(hwnd, z == 0 ? HWND_BOTTOM : HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MakeSlots() {
    gHotbarSlots.clear();
    const double hs = HS();
    for (int i = 0; i < kHotbarSlotCount; ++i) {
        auto slot = std::make_shared<HotbarSlot>();
        slot->index = i;
        // Slots sit 44 units apart: a 36 unit item and 4 units of frame on both sides. At scale 1
        // slot 3 starts at 2 + 132 = 134.
        slot->x = static_cast<int>((2 + 44 * i) * hs);
        // Holds until the first paint, which sets y again from the current offset.
        slot->y = static_cast<int>((gHotbarBarOffset + 16) * hs);
        slot->cx = slot->cy = static_cast<int>(36 * hs);
        slot->parent = gHotbarPanel;
        gHotbarSlots.push_back(std::move(slot));
    }
}

// Changes memory only; the caller redraws and saves. Entries outside the bar's range are dropped.
void StoreEntry(int entry, const std::wstring& text) {
    if (!EnsureInventory() || entry < kHotbarFirstSlot || entry > kChestLastSlot) return;
    gChestInventory.slots[entry] = text;
}

// Hover keys: C or X held with a digit, E, Q.
void OnHoverKey(HWND hwnd, WPARAM key, LPARAM lParam) {
    // Noted before the early returns below, so C or X pressed while the pointer is off the bar
    // still counts once it moves on.
    if (key == 'C') gHeldC = 1;
    if (key == 'X') gHeldX = 1;
    // Bit 30 is set when the key was already down, which marks auto-repeat.
    if (lParam & (1 << 30)) return;  // a held key acts once
    if (gChestOpenLatch || FindChestWindow()) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    const RECT area = HotbarHoverRect(hwnd);
    if (!PtInRect(&area, cursor)) return;
    if (key == 'E') {
        // Set before the chest is opened, so another key arriving meanwhile stops at the latch
        // test above.
        gChestOpenLatch = 1;
        gHotbarOpenChest();
        return;
    }
    if (key == 'Q') {
        POINT p = cursor;
        ScreenToClient(hwnd, &p);
        // An empty text sent to the slot under the cursor clears it by the same path as a file
        // drop. The point must be in client coordinates, while the hover test above used screen
        // ones.
        if (gHotbarPanel->DispatchText(p, kTarnelText, L"") != -1) SaveChest();
        return;
    }
    if (key < '1' || key > '9') return;
    const int n = static_cast<int>(key - '0');
    // Grown before indexing, since a list read from file may be short. The digit is the index
    // itself: key 5 uses preset 5.
    if (gHotbarPresets.size() < kHotbarPresetCount) gHotbarPresets.resize(kHotbarPresetCount);
    // With both letters held, C wins and the digit stores instead of restoring.
    if (gHeldC) {
        if (!EnsureInventory()) return;
        // The end iterator is exclusive, hence the + 1 to include kChestLastSlot.
        gHotbarPresets[n].assign(gChestInventory.slots.begin() + kHotbarFirstSlot,
                                 gChestInventory.slots.begin() + kChestLastSlot + 1);
        gHotbarPresetBounce = 1;
        RedrawHotbar(hwnd);
        SaveHotbarPresets();
    } else if (gHeldX) {
        const auto& preset = gHotbarPresets[n];
        // A preset that was never stored is empty and leaves the bar as it is.
        if (preset.empty() || !EnsureInventory()) return;
        // A short hand-edited preset empties the slots it has no text for.
        for (int i = 0; i < kHotbarSlotCount; ++i)
            gChestInventory.slots[kHotbarFirstSlot + i] = i < static_cast<int>(preset.size()) ? preset[i] : L"NULL";
        gHotbarPresetBounce = 1;
        RedrawHotbar(hwnd);
        SaveChest();
    }
}

void OnKeyUp(WPARAM key) {
    if (key == 'C') gHeldC = 0;
    if (key == 'X') gHeldX = 0;
}

// The scale is fixed when the window is made, so a new size needs a new window. SendMessageW
// returns after the old one has handled the close; if it were still there, ShowHotbar would find
// it and merely move it.
void Recreate(HWND hwnd) {
    gHotbarSlots.clear();
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    ShowHotbar();
}

void ShowSlotMenu(HWND hwnd) {
    PopupMenuDescriptor menu;
    menu.height = 295;
    const auto texts = {L"清除本格", L"置顶", L"置底", L"编辑热键", L"编辑物品",
                        gHotbarSceneShown ? L"关闭场景" : L"显示场景", L"缩放", L"关闭"};
    // Rows count from 1, and the order of the texts must match the callback numbers below.
    int row = 1;
    for (const wchar_t* text : texts) menu.itemTexts[row++] = text;
    menu.itemCallbacks[1] = [hwnd] {
        // Selected slot 0 means the click hit no slot, and then nothing is cleared.
        if (gHotbarSelectedSlot >= kHotbarFirstSlot && EnsureInventory()) {
            gChestInventory.slots[gHotbarSelectedSlot].clear();
            RedrawHotbar(hwnd);
            SaveChest();
        }
        return 0;
    };
    auto pin = [hwnd](int z) {
        gHotbarSettings.z = z;
        ApplyZOrder(hwnd);
        SaveHotbarSettings();
        return 0;
    };
    menu.itemCallbacks[2] = [pin] { return pin(2); };
    menu.itemCallbacks[3] = [pin] { return pin(0); };
    menu.itemCallbacks[4] = [] {
        OpenHotkeySettings();
        return 0;
    };
    menu.itemCallbacks[5] = [] {
        gHotbarOpenChest();
        return 0;
    };
    menu.itemCallbacks[6] = [hwnd] {
        // The setting follows the flag so the choice lasts past a restart. The start hook runs for
        // both showing and hiding.
        gHotbarSceneShown = gHotbarSceneShown ? 0 : 1;
        gHotbarSettings.Hp = gHotbarSceneShown;
        SaveHotbarSettings();
        if (gHotbarSceneHooks.start) gHotbarSceneHooks.start(hwnd);
        RedrawHotbar(hwnd);
        return 0;
    };
    menu.itemCallbacks[7] = [hwnd] {
        ShowSliderPopup(nullptr, gHotbarSettings.tsz);
        // The slider's result is read as soon as the popup returns. The bar may have closed
        // meanwhile, hence the IsWindow test before it is made again.
        gHotbarSettings.tsz = gSliderResult;
        SaveHotbarSettings();
        if (IsWindow(hwnd)) Recreate(hwnd);
        return 0;
    };
    menu.itemCallbacks[8] = [hwnd] {
        // With enable at 0, LoadHotbar reads the settings but shows no bar.
        gHotbarSettings.z = 0;
        gHotbarSettings.enable = 0;
        SaveHotbarSettings();
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    };
    ShowPopupMenu(nullptr, menu);
}

void OnRightButtonUp(HWND hwnd, LPARAM lParam) {
    const POINT p = MessagePoint(lParam);
    gHotbarSelectedSlot = 0;  // a click away from every slot selects none
    // Must come before the menus: the slot hit records itself as selected, and the clear row acts
    // on that.
    gHotbarPanel->DispatchMouse(p, kTarnelRightDown);
    const double hs = HS(), r = gHotbarBarOffset;
    // The scene strip is tested before the experience strip, and they overlap by four units. At
    // scale 1 with offset 30 they cover y 8 to 29 and 26 to 40, so y 26 to 29 opens the scene
    // menu.
    if (InRect(p, 1, (r - 22) * hs, 398 * hs, 22 * hs)) {
        if (gHotbarSceneHooks.sceneMenu) gHotbarSceneHooks.sceneMenu(hwnd);
    } else if (InRect(p, 1, (r - 4) * hs, 396 * hs, 15 * hs)) {
        if (gHotbarSceneHooks.experienceMenu) gHotbarSceneHooks.experienceMenu(hwnd);
    } else {
        ShowSlotMenu(hwnd);
    }
}

void OnDropFiles(HWND hwnd, HDROP drop) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    if (count > 0) {
        // Of several dropped files the last one is taken. The length leaves out the terminating
        // null, so the buffer gets one more character and is cut back after the copy.
        const UINT length = DragQueryFileW(drop, count - 1, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, count - 1, path.data(), length + 1);
        path.resize(length);
        POINT p{};
        GetCursorPos(&p);
        RECT window{};
        GetWindowRect(hwnd, &window);
        p.x -= window.left;
        p.y -= window.top;
        gHotbarPanel->DispatchText(p, kTarnelText, path);
    }
    // Frees the drop's memory, and so runs for an empty drop too.
    DragFinish(drop);
}

void OnHotkey(HWND hwnd, WPARAM id) {
    if (id == kHotbarHotkeyHide) {
        gHotbarHidden = gHotbarHidden ? 0 : 1;
        if (gHotbarSceneHooks.start) gHotbarSceneHooks.start(hwnd);  // a hidden scene runs no repaints
        RedrawHotbar(hwnd);
    } else if (id == kHotbarHotkeyPin) {
        int& z = gHotbarSettings.z;
        // Switches between bottom and topmost; any other z stays. Going to the bottom also unhides
        // the bar, and the rise covers the hide steps running back beneath it.
        if (z == 0) {
            z = 2;
            gHotbarZChanged = 1;
        } else if (z == 2) {
            z = 0;
            gHotbarHidden = 0;
            gHotbarZChanged = 1;
        }
        ApplyZOrder(hwnd);
        RedrawHotbar(hwnd);
    } else if (id == kHotbarHotkeyChest) {
        if (HWND chest = FindChestWindow()) {
            SendMessageW(chest, pv::kMsgChestClose, 0, 0);
        } else {
            gHotbarOpenChest();
        }
    }
}

}  // namespace

namespace Components::MCWidgets::NewHotbar {

HotbarItem::~HotbarItem() {
    if (icon) icon->Release();
}

int HotbarItem::OnText(POINT, int eventType, std::wstring newText) {
    if (eventType != kTarnelText) return -1;
    // The slot's window was stored when it was last painted; RedrawHotbar ignores a null or dead
    // one.
    StoreEntry(kHotbarFirstSlot + index, newText);
    RedrawHotbar(window);
    SaveChest();
    return 0;
}

int HotbarItem::OnMouse(POINT, int eventType) {
    switch (eventType) {
    case kTarnelLeftDown: OnPress(); break;
    case kTarnelLeftUp: OnClick(); break;
    // Selects only; OnRightButtonUp opens the menu afterwards.
    case kTarnelRightDown: gHotbarSelectedSlot = kHotbarFirstSlot + index; break;
    case kTarnelMouseMove:
        hovered = 1;
        RedrawHotbar(window);
        break;
    default: break;
    }
    return 0;
}

void HotbarItem::Paint(HWND, ID2D1RenderTarget* t) {
    const double hs = HS();
    const float X = static_cast<float>(x), Y = static_cast<float>(y), N = static_cast<float>(cx);
    const float h = static_cast<float>(hs);
    struct Piece {
        float x, y, w, h;
        COLORREF colour;
    };
    // A two-tone bevel around the item, in unscaled units times h. The full width is N + 8 units,
    // 44 at scale 1, equal to the slot spacing, so neighbouring frames meet. Later pieces cover
    // earlier ones at the corners.
    const Piece pieces[] = {
        {X, Y, N + 8 * h, 2 * h, 0x939393},
        {X + 1 * h, Y + 2 * h, N + 6 * h, 2 * h, 0x5D5D5D},
        {X, Y + N + 6 * h, N + 8 * h, 2 * h, 0x939393},
        {X + 1 * h, Y + N + 4 * h, N + 6 * h, 2 * h, 0x5D5D5D},
        {X, Y, 2 * h, N + 8 * h, 0x939393},
        {X + N + 4 * h, Y, 2 * h, N + 8 * h, 0x939393},
        {X + 2 * h, Y + 2 * h, 2 * h, N + 4 * h, 0x5D5D5D},
        {X + N + 6 * h, Y + 2 * h, 2 * h, N + 4 * h, 0x5D5D5D},
    };
    for (const Piece& p : pieces) FillRectD2D(t, p.colour, p.x, p.y, p.w, p.h, 1.0f);
    FillRectD2D(t, 0x152A28, X + 4 * h, Y + 4 * h, N, N, 0.75f);

    const std::wstring shown = ShownText(kHotbarFirstSlot + index);
    const bool item = HoldsItem(shown) && shown.find_first_not_of(L' ') != std::wstring::npos;
    // The icon is kept between paints and made again when the text changes; asking the shell for
    // it on each animation frame would be slow. If no icon came back, the next paint tries again.
    if (item && (!icon || iconText != shown)) {
        if (icon) icon->Release();
        icon = CreateBitmapFromShellIcon(t, shown.c_str(), std::max(1, static_cast<int>(N - 2 * h)));
        iconText = shown;
    }
    if (item && icon)
        DrawBitmapD2D(icon, t, static_cast<int>(X + 5.5 * h), static_cast<int>(Y + 5.5 * h),
                      std::max(1, static_cast<int>(N - 2 * h)));
    if (!hovered) return;
    DrawRoundRectD2D(t, 0, X - 1 * h, Y - 1 * h, N + 10 * h, N + 10 * h, 0, 1.0f, 2 * h, 0xD5EDDA, 1.0f, true);
    DrawRoundRectD2D(t, 0, X + 1 * h, Y + 1 * h, N + 6 * h, N + 6 * h, 0, 1.0f, 2 * h, 0xA3BBA8, 1.0f, true);
    DrawRoundRectD2D(t, 0, X + 3 * h, Y + 3 * h, N + 2 * h, N + 2 * h, 0, 1.0f, 2 * h, 0x718976, 1.0f, true);
    if (shown.size() <= 2) return;
    const std::wstring name = FileNameFromPath(shown);
    const int least = static_cast<int>(60 * gDpiScale), most = std::max(least, static_cast<int>(200 * hs));
    // Ten pixels a character within the limits: at scale 1 and DPI scale 1, 12 characters give
    // 120, so the box starts at 202 - 60 = 142. The upper limit is raised to the lower one if
    // needed, because std::clamp requires that order.
    const int w = std::clamp(static_cast<int>(10 * name.size()), least, most);
    DrawRoundRectD2D(t, 0x505050, static_cast<float>(202 * hs - w / 2), 0, static_cast<float>(w), 20 * h, 4 * h,
                     0.75f, 0, 0x505050, 0.75f, false);
    DrawTextSegoeD2D(t, name.c_str(), 0, 2 * h, 404 * h, 20 * h, 12 * h, pv::PaletteText(), 1.0f, 1);
}

int HotbarItem::OnClick() {
    const std::wstring shown = ShownText(kHotbarFirstSlot + index);
    // Uses the text with blanks restored, as painted, so the shell gets a real path instead of one
    // with %20.
    if (!HoldsItem(shown) || !gShellOpen) return 0;
    if (shown.find(L".lnk") != std::wstring::npos) {
        // One quoted argument: a blank in the path must not split it.
        std::wstring argument = shown;
        ReplaceAll(argument, L"\"", L"");
        argument = L"\"" + argument + L"\"";
        gShellOpen(nullptr, L"open", L"explorer.exe", argument.c_str(), SW_SHOW);
    } else {
        gShellOpen(nullptr, L"open", shown.c_str(), nullptr, SW_SHOW);
    }
    return 0;
}

void HotbarItem::Create(HWND onWindow, ID2D1RenderTarget* onTarget, std::shared_ptr<HotbarItem>) {
    window = onWindow;
    Paint(onWindow, onTarget);
}

}  // namespace Components::MCWidgets::NewHotbar

// Steps 0 to 20 map to 0 to 130 units below rest. Hiding starts fast and slows: step 10 adds
// 113.75. Showing counts the steps down along the plain cube, where step 10 adds 16.25. Both
// curves agree at steps 0 and 20.
int HotbarHideOffset(int step, bool hidden) {
    const double s = step / static_cast<double>(kHideSteps);
    const double v = hidden ? ((s - 1) * (s - 1) * (s - 1) + 1) * 0.5 : s * s * s * 0.5;
    return static_cast<int>(260 * v + kHotbarRestOffset);
}

// In screen coordinates, to match GetCursorPos. The window is larger than the bar, so strips at
// the bottom and right are cut off.
RECT HotbarHoverRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    r.bottom -= static_cast<int>(30 * HS());
    r.right -= static_cast<int>(40 * gDpiScale);
    return r;
}

HWND FindHotbarWindow() { return pv::FindOwnWindow(kHotbarWindowClass, kHotbarWindowTitle); }

void PaintHotbar(HWND hwnd, ID2D1RenderTarget* target) {
    gHotbarPanel->Attach(hwnd, target);
    gHotbarPanel->offsetX = 0;
    gHotbarPanel->offsetY = 0;
    const double hs = HS();
    const float h = static_cast<float>(hs);
    const int r = gHotbarBarOffset;
    // The scene goes first so that the outline and slots lie over it.
    if (gHotbarSceneShown && gHotbarSceneHooks.paint) gHotbarSceneHooks.paint(hwnd, target);
    DrawRoundRectD2D(target, 0, h, (r + 15) * h, 398 * h, 46 * h, 0, 1.0f, 2 * h, kOutlineColour, 1.0f, true);
    for (auto& slot : gHotbarSlots) {
        // Set before Add, so a slot painted from there on uses this frame's offset.
        slot->y = static_cast<int>((r + 16) * hs);
        gHotbarPanel->Add(slot);
    }
    // Last, because it changes the offset that the whole frame above must share.
    StepAnimations();
}

void RedrawHotbar(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd)) return;
    PresentLayeredWithDcTarget(hwnd, PaintHotbar);
    // After the paint, since the paint may have started or ended an animation and so changed the
    // count the timer depends on.
    pv::SyncAnimationTimer(hwnd, 16);
}

int ShowHotbar() {
    HotbarSettings& s = gHotbarSettings;
    if (s.tsz <= 24) s.tsz = 24;
    // A tsz of 50 at DPI scale 1 gives scale 1.0; the minimum of 24 gives 0.48.
    gHotbarScale = s.tsz * 2 * gDpiScale * 0.01;
    WindowDescriptor& d = gHotbarDescriptor;
    d.title = kHotbarWindowTitle;
    d.className = kHotbarWindowClass;
    // A second call makes no second bar; it moves the open one to a fixed place, which also brings
    // back one that was dragged out of reach.
    if (HWND open = FindHotbarWindow()) {
        SetWindowPos(open, nullptr, static_cast<int>(400 * gDpiScale), static_cast<int>(300 * gDpiScale), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    // Reset before MakeSlots, which reads the offset. EndAnimation gives back the count if an
    // animation was still running.
    gHotbarBarOffset = kHotbarRestOffset;
    gHotbarHideStep = gHotbarBounceStep = gHotbarRiseStep = 0;
    gHotbarHidden = gHotbarPresetBounce = gHotbarZChanged = 0;
    EndAnimation();
    MakeSlots();
    const double hs = HS();
    d.hInstance = gInstance;
    d.wndProc = HotbarWindowProc;
    d.borderless = 1;
    // The bar stands on its own: it shows whether or not the main window runs.
    d.requireMainWindow = 0;
    d.style = WS_POPUP;
    d.width = static_cast<int>(40 * hs + 404 * hs);
    d.height = static_cast<int>(56 * hs + 75 * hs);
    d.x = s.x;
    d.y = s.y;
    // Layered and owned by the desktop's view before it is first seen.
    const int made = CreateWindowFromDescriptor(d, [](HWND created) {
        // The style has to be on before the redraw, because a window without it cannot take a
        // layered image.
        SetWindowLongPtrW(created, GWL_EXSTYLE, GetWindowLongPtrW(created, GWL_EXSTYLE) | WS_EX_LAYERED);
        RedrawHotbar(created);
        // For a top-level window this sets the owner, and an owned window stays above its owner,
        // so even at the bottom the bar lies over the desktop icons.
        if (HWND view = DesktopView()) SetWindowLongPtrW(created, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(view));
        ApplyZOrder(created);
    });
    if (made != 1 || !d.hwnd) return 0;
    HWND hwnd = d.hwnd;
    if (gHotbarSceneHooks.start) gHotbarSceneHooks.start(hwnd);
    RedrawHotbar(hwnd);
    // Hotkeys need the finished window, as WM_HOTKEY is delivered to it.
    LoadHotbarHotkeys();
    RegisterHotbarHotkeys(hwnd);
    return 0;
}

void LoadHotbar() {
    ReadHotbarFiles();
    gHotbarSceneShown = gHotbarSettings.Hp == 1 ? 1 : 0;
    if (gHotbarSettings.enable != 1) return;
    ShowHotbar();
}

void ShowHotbarOnTop() {
    // Files are read only when no bar is open, so the settings of a running one are not
    // overwritten. Unlike LoadHotbar, this shows the bar whatever enable says.
    if (!FindHotbarWindow()) {
        ReadHotbarFiles();
        gHotbarSceneShown = gHotbarSettings.Hp == 1 ? 1 : 0;
    }
    gHotbarSettings.z = 2;
    ShowHotbar();
}

LRESULT CALLBACK HotbarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
        DragAcceptFiles(hwnd, TRUE);
        gChestInventory.Load();
        return 0;
    case WM_TIMER:
        // The animation timer has its own id; other ids belong to the scene.
        if (wParam == pv::kTimerAnimate) {
            if (gAnimationCount >= 1) RedrawHotbar(hwnd);
            pv::SyncAnimationTimer(hwnd, 16);
        } else if (gHotbarSceneHooks.timer) {
            gHotbarSceneHooks.timer(hwnd, wParam);
        }
        return 0;
    case pv::kMsgHotbarReload:
        gChestInventory.Load();
        RedrawHotbar(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Rewriting the request here keeps the bar at its chosen level when something else asks to
        // reorder it.
        if (gHotbarSettings.z == 0) pos->hwndInsertAfter = HWND_BOTTOM;
        if (gHotbarSettings.z == 2) pos->hwndInsertAfter = HWND_TOPMOST;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_MOUSEMOVE: {
        // Tracking ends once it has reported, so each move asks again. Resting for 100 ms brings
        // WM_MOUSEHOVER, which gives the bar the focus its hover keys need.
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, hwnd, 100};
        TrackMouseEvent(&track);
        if (gHotbarPanel->DispatchMouse(MessagePoint(lParam), kTarnelMouseMove) != 0) RedrawHotbar(hwnd);
        return 0;
    }
    case WM_MOUSEHOVER:
        // Taking the focus would close a menu just opened over the bar.
        if (gPopupMenuWindow && IsWindow(gPopupMenuWindow)) return 0;
        if (GetFocus() != hwnd && MayTakeFocus()) {
            SetForegroundWindow(hwnd);
            SetFocus(hwnd);
        }
        return 0;
    case WM_MOUSELEAVE:
        gHotbarPanel->DispatchMouse(MessagePoint(lParam), kTarnelMouseLeave);
        RedrawHotbar(hwnd);
        return 0;
    case WM_KEYDOWN: OnHoverKey(hwnd, wParam, lParam); return 0;
    case WM_KEYUP: OnKeyUp(wParam); return 0;
    case WM_KILLFOCUS:
        // The key-up will go to another window, so a held C or X would otherwise stay set.
        gHeldC = gHeldX = 0;
        return 0;
    case WM_LBUTTONDOWN: {
        const POINT p = MessagePoint(lParam);
        const double hs = HS();
        // The strip from the scene down to 3 units into the slots drags the window: the system
        // takes the press for one on a title bar. Its move loop ends in WM_EXITSIZEMOVE, where the
        // place is saved.
        if (InRect(p, 1, (gHotbarBarOffset - 22) * hs, 398 * hs, 41 * hs)) {
            SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
            return 0;
        }
        gHotbarPanel->DispatchMouse(p, kTarnelLeftDown);
        return 0;
    }
    case WM_LBUTTONUP: gHotbarPanel->DispatchMouse(MessagePoint(lParam), kTarnelLeftUp); return 0;
    case WM_RBUTTONUP: OnRightButtonUp(hwnd, lParam); return 0;
    case WM_EXITSIZEMOVE: {
        RECT r{};
        GetWindowRect(hwnd, &r);
        gHotbarSettings.x = r.left;
        gHotbarSettings.y = r.top;
        SaveHotbarSettings();
        return 0;
    }
    case WM_DROPFILES: OnDropFiles(hwnd, reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_HOTKEY: OnHotkey(hwnd, wParam); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn here, as the image comes from RedrawHotbar. The pair marks the area
        // valid; without it WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY:
        pv::StopAnimationTimer(hwnd);
        // Closing in mid-animation must give back the shared count, or other windows would go on
        // seeing an animation.
        EndAnimation();
        gHeldC = gHeldX = 0;
        // Detaches the panel only if it still belongs to this window, so a newer bar's attachment
        // survives.
        if (gHotbarPanel->window == hwnd) gHotbarPanel->Attach(nullptr, nullptr);
        return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
