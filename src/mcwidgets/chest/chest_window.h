#pragma once

// The chest screen: the current chest inventory as a game-style inventory panel in the
// middle of a darkened, full-screen, topmost layered window. A left click launches a
// slot's item, the right button carries an item to another slot, edit mode edits and
// empties slots, and a small settings window sets the scale and the effects (the slide
// and the two sounds). The window is modeless: opening it returns at once.

#include <windows.h>
#include <d2d1.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/tarnel_button.h"
#include "ui/controls/tarnel_control.h"
#include "ui/controls/tarnel_panel.h"
#include "ui/controls/tarnel_slider.h"
#include "ui/controls/tarnel_switch.h"
#include "ui/windows/tarnel_window.h"
#include "ui/windows/window_descriptor.h"

inline constexpr wchar_t kChestWindowClass[] = L"Pavolet.tarnel.newChest.Class";
inline constexpr wchar_t kChestWindowTitle[] = L"ChestMain";
inline constexpr wchar_t kChestSettingsClass[] = L"Tarnel.Class.Ext.Edit";
inline constexpr wchar_t kChestSettingsTitle[] = L"EditControl";
// While the outside frame window runs, the chest does not open.
inline constexpr wchar_t kMinecraftFrameClass[] = L"Pavolet.MinecraftWidget";
inline constexpr wchar_t kMinecraftFrameTitle[] = L"Pavolet.MinecraftFrame";

inline constexpr UINT_PTR kChestSlideTimer = 170;  // 5 ms, only during a slide
inline constexpr int kChestSlideTicks = 20;
inline constexpr int kChestSlideDistance = 600;    // times gDpiScale

// The sounds, compiled in as "WAVE" resources.
inline constexpr wchar_t kChestOpenSound[] = L"CHEST_OPEN";
inline constexpr wchar_t kChestCloseSound[] = L"CHEST_CLOSE";

namespace Components::MCWidgets::newChest {

// One slot of the chest screen.
class HotbarItem : public Kestrix::tarnel::KestrixControl {
public:
    ID2D1Bitmap* icon = nullptr;  // the item's shell icon when its text holds a backslash
    BYTE showIcon = 1;            // 0 while this slot's item is carried
    int baseY = 0;                // y within the panel, scaled
    int slot = 0;                 // 1 to 63
    HWND window = nullptr;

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

}  // namespace Components::MCWidgets::newChest

using ChestSlot = Components::MCWidgets::newChest::HotbarItem;

extern Kestrix::tarnel::D2DDCKestrixPanel* gChestPanel;
extern std::vector<std::shared_ptr<ChestSlot>> gChestSlots;
extern double gChestSlideStep;   // -1 no slide; 0 finished or about to start; 1 to 20 running
extern int gChestSlideOffset;    // the panel's vertical offset in pixels (negative = lower)
extern BYTE gChestClosing;       // 1 while the running slide is the closing one
extern BYTE gChestEditMode;
extern BYTE gChestDragging;      // 1 while an item is carried
extern int gChestDragSource;     // the carried item's slot
extern int gChestHoverSlot;      // the slot last hovered
extern BYTE gChestTooltipShown;  // set by the hovered slot's paint
// Set by the hotbar while it opened the chest; every close clears it.
extern BYTE gChestOpenLatch;
extern WindowDescriptor gChestWindowDescriptor;
extern TarnelWindow* gChestSettingsWindow;
extern std::shared_ptr<Kestrix::tarnel::TarnelSlider> gChestScaleSlider;
extern std::shared_ptr<Kestrix::tarnel::TarnelSwitch> gChestEffectsSwitch;
extern std::shared_ptr<Kestrix::tarnel::TarnelButton> gChestCloseButton;

// Plays one of the sounds above; tests put a recorder here.
extern std::function<void(const wchar_t* sound)> gChestPlaySound;
// The sound resource played from this module (SND_RESOURCE, SND_ASYNC, SND_NODEFAULT).
void PlayChestResourceSound(const wchar_t* sound);

// The chest window of this process, or null.
HWND FindChestWindow();

// Opens the chest screen: 0 while the outside frame window exists; else loads the main
// chest unless a named chest is open and opens the window. An open chest is closed
// instead, with nothing reloaded. Returns at once.
int OpenChest();
// The same for a named chest: opens nothing for a name that is not valid.
int OpenNamedChest(const wchar_t* name);
// Toggles the window: an open one gets kMsgChestClose; else it is made and shown.
void OpenChestWindow();

LRESULT CALLBACK ChestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void RedrawChestWindow(HWND hwnd);
void PaintChest(HWND hwnd, ID2D1RenderTarget* target);
void LayoutChestSlots();
void AttachChestPanel(HWND hwnd, ID2D1RenderTarget* target, int offsetX, int offsetY);
std::shared_ptr<ChestSlot> MakeChestHotbarItem();
void EditChestSlot(ChestSlot& slot);
void PaintChestSettings(HWND hwnd, ID2D1RenderTarget* target);

// The panel's origin on a screen of the given size: X0 = W / 2 - 265 S, Y0 = H / 2 - 250 S
// less the slide offset; and the grey face as drawn there.
POINT ChestPanelOrigin(int screenWidth, int screenHeight, int slideOffset);
RECT ChestFaceRect(int screenWidth, int screenHeight, int slideOffset);
// The slide's offset at step t (0 to 19) of the opening or the closing slide.
int ChestSlideOffsetAt(int step, bool closing);
