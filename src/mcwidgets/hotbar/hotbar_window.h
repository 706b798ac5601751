#pragma once

// The desktop hotbar: the chest's hotbar row as a small layered tool window owned by
// the desktop's icon view. A click launches a slot's item, dropped files become items,
// keys pressed while the pointer rests on it open the chest, empty a slot or store and
// load presets of the row, and three hot keys hide it, pin it and toggle the chest.

#include <windows.h>
#include <d2d1.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/tarnel_control.h"
#include "ui/controls/tarnel_panel.h"
#include "ui/windows/window_descriptor.h"

inline constexpr wchar_t kHotbarWindowClass[] = L"Pavolet.NewHotbar.Class";
inline constexpr wchar_t kHotbarWindowTitle[] = L"Pavolet.NewHotbar";

// The hot keys' ids.
inline constexpr int kHotbarHotkeyHide = 1;
inline constexpr int kHotbarHotkeyPin = 2;
inline constexpr int kHotbarHotkeyChest = 3;

inline constexpr int kHotbarRestOffset = 25;  // R at rest

namespace Components::MCWidgets::NewHotbar {

// One slot of the bar: inventory entry 55 + index.
class HotbarItem : public Kestrix::tarnel::KestrixControl {
public:
    int index = 0;
    HWND window = nullptr;
    ID2D1Bitmap* icon = nullptr;  // the item's shell icon, made for iconText
    std::wstring iconText;

    HotbarItem() = default;
    HotbarItem(const HotbarItem&) = delete;
    HotbarItem& operator=(const HotbarItem&) = delete;
    ~HotbarItem() override;

    int OnText(POINT point, int eventType, std::wstring text) override;
    int OnMouse(POINT point, int eventType) override;
    virtual void Paint(HWND window, ID2D1RenderTarget* target);
    virtual int OnClick();
    virtual int OnPress() { return 0; }
    virtual void Create(HWND window, ID2D1RenderTarget* target, std::shared_ptr<HotbarItem> self);
};

}  // namespace Components::MCWidgets::NewHotbar

using HotbarSlot = Components::MCWidgets::NewHotbar::HotbarItem;

extern double gHotbarScale;  // HS
extern WindowDescriptor gHotbarDescriptor;
extern Kestrix::tarnel::D2DDCKestrixPanel* gHotbarPanel;
extern std::vector<std::shared_ptr<HotbarSlot>> gHotbarSlots;
extern int gHotbarBarOffset;  // R
extern BYTE gHotbarHidden;
extern BYTE gHotbarSceneShown;
extern int gHotbarSelectedSlot;  // 0: none
extern BYTE gHotbarPresetBounce;
extern BYTE gHotbarZChanged;
extern int gHotbarAnimating;
extern int gHotbarHideStep, gHotbarBounceStep, gHotbarRiseStep;

// Opens the chest screen (the router's chest door).
extern std::function<void()> gHotbarOpenChest;
// The scene's painter and its two menus, set by the scene module.
struct HotbarSceneHooks {
    std::function<void(HWND, ID2D1RenderTarget*)> paint;
    std::function<void(HWND)> sceneMenu;       // "-场景设置-"
    std::function<void(HWND)> experienceMenu;  // "经验条设置"
    std::function<void(HWND)> start;           // the scene timers for the current settings
    std::function<bool(HWND, UINT_PTR)> timer; // true when the timer was the scene's
};
extern HotbarSceneHooks gHotbarSceneHooks;

// The hotbar window of this process, or null.
HWND FindHotbarWindow();
// Shows the hotbar, or moves the one that exists. 0.
int ShowHotbar();
// Start-up: reads the files, and shows the bar when "enable" is 1.
void LoadHotbar();
// The launch command's and the gallery's way in: z 2, then ShowHotbar.
void ShowHotbarOnTop();

LRESULT CALLBACK HotbarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void RedrawHotbar(HWND hwnd);
void PaintHotbar(HWND hwnd, ID2D1RenderTarget* target);

// The bar offset R after one more step of the hide animation (step 0 to 20).
int HotbarHideOffset(int step, bool hidden);
// The rectangle the hover keys act in, in screen pixels.
RECT HotbarHoverRect(HWND hwnd);
