/*
 * Keeps the hotbar's hotkeys in gHotbarHotkeys, stores them as nested text, registers them for the
 * hotbar window and runs the small window that records new ones. A position in the list ties
 * everything together: 0 hides or shows the bar, 1 pins it, 2 opens the chest, and the registered
 * id is the position plus one. Opening the settings loads the file, the next paint copies the list
 * into the fields, and the confirm button copies the fields back, saves and registers again.
 * Registration reads only the list, so LoadHotbarHotkeys must come first.
 */
#include "mcwidgets/hotbar/hotbar_hotkeys.h"

#include <cmath>

#include "markup/kxs_document.h"
#include "mcwidgets/hotbar/hotbar_window.h"
#include "ui/app_window.h"
#include "ui/controls/animation_timer.h"
#include "ui/controls/click_model.h"
#include "ui/controls/tarnel_motion.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_text.h"
#include "ui/drawing/hwnd_render_targets.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/util/codepage.h"
#include "ui/util/data_paths.h"
#include "ui/util/file_writer.h"
#include "ui/windows/drop_shadow.h"
#include "ui/windows/message_popup.h"
#include "ui/windows/window_animations.h"

using Kestrix::tarnel::TarnelButton;
using Kestrix::tarnel::TarnelHotKey;

std::vector<HotkeyEntry> gHotbarHotkeys;
// Set by a load and cleared by the next paint; if it stayed set, each repaint would overwrite the
// keys being recorded.
BYTE gHotkeyFieldsPending = 0;
WindowDescriptor gHotkeySettingsDescriptor;
Kestrix::tarnel::D2DKestrixPanel* gHotkeySettingsPanel = new Kestrix::tarnel::D2DKestrixPanel;
std::shared_ptr<TarnelHotKey> gHideHotkeyField, gPinHotkeyField, gChestHotkeyField;
std::shared_ptr<TarnelButton> gHotkeyConfirmButton;
std::function<BOOL(HWND, int, UINT, UINT)> gRegisterHotKey = [](HWND w, int id, UINT m, UINT k) {
    return RegisterHotKey(w, id, m, k);
};
std::function<BOOL(HWND, int)> gUnregisterHotKey = [](HWND w, int id) { return UnregisterHotKey(w, id); };

namespace {

// Set before the window is destroyed: losing the activation on the way would otherwise start the
// fade and a second DestroyWindow.
BYTE gSettingsClosing = 0;
BYTE gSettingsNoticeShowing = 0;  // the notice taking the activation does not close the window

POINT MessagePoint(LPARAM lParam) {
    // The casts through short keep coordinates left of or above the client area negative: 0xFFFB
    // becomes -5, not 65531.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

}  // namespace

std::wstring HotkeyFilePath() { return std::wstring(gDataPaths.componentsDir) + kHotkeyFileName; }

// CTRL and H followed by an unset entry give
// HotBarKeys{Unnamed0{name0("CTRL"),name1("H")},Unnamed1{name0("")}}; the unset one is written so
// that later entries keep their positions.
std::wstring FormatHotbarHotkeys(const std::vector<HotkeyEntry>& entries) {
    std::wstring out = L"HotBarKeys{";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += L",";
        out += L"Unnamed" + std::to_wstring(i) + L"{";
        std::wstring body;
        for (std::size_t k = 0; k < entries[i].size(); ++k) {
            if (k > 0) body += L",";
            body += L"name" + std::to_wstring(k) + L"(\"" + entries[i][k] + L"\")";
        }
        if (entries[i].empty()) body = L"name0(\"\")";
        out += body + L"}";
    }
    return out + L"}";
}

// An empty first part means no hotkey and leaves both results 0. CTRL, SHIFT and H give
// MOD_CONTROL | MOD_SHIFT and 0x48.
void HotkeyCombination(const HotkeyEntry& entry, UINT& modifiers, UINT& key) {
    modifiers = 0;
    key = 0;
    if (entry.empty() || entry.front().empty()) return;
    for (const std::wstring& part : entry) {
        if (part == L"CTRL") {
            modifiers |= MOD_CONTROL;
        } else if (part == L"ALT") {
            modifiers |= MOD_ALT;
        } else if (part == L"SHIFT") {
            modifiers |= MOD_SHIFT;
        } else if (part == L"ENTER") {
            key = VK_RETURN;
        } else if (!part.empty()) {
            // The virtual key codes of A to Z and 0 to 9 equal their ASCII codes, so the character
            // serves directly; with several such parts the last one counts.
            key = static_cast<BYTE>(part.front());
        }
    }
}

std::wstring HotkeyText(const HotkeyEntry& entry) {
    std::wstring text;
    for (const std::wstring& part : entry) {
        if (!text.empty()) text += L"+";
        text += part;
    }
    return text;
}

// The list is cleared before parsing, so a file that cannot be parsed leaves it empty, with the
// fields still marked pending.
void LoadHotbarHotkeys() {
    gHotbarHotkeys.clear();
    gHotkeyFieldsPending = 1;
    const std::string path = pv::WideToCp936(HotkeyFilePath());
    KxsFileDocument doc(path.c_str());
    if (!doc.Parse()) return;
    for (const auto& [name, object] : doc) {
        // Only the first object is looked at: either this break or the one after the inner loop
        // ends the first pass.
        if (name != "HotBarKeys") break;
        for (const auto& [key, value] : object) {
            const auto* nested = std::any_cast<kxs::parser::basic_object<char>>(&value);
            if (!nested) continue;
            HotkeyEntry entry;
            for (const auto& [partKey, part] : *nested) {
                const std::string* text = std::any_cast<std::string>(&part);
                entry.push_back(text ? pv::Utf8ToWide(*text) : std::wstring());
            }
            gHotbarHotkeys.push_back(std::move(entry));
        }
        break;
    }
}

bool SaveHotbarHotkeys() {
    return pv::WriteFileReplacing(HotkeyFilePath(), pv::EncodeUtf8(FormatHotbarHotkeys(gHotbarHotkeys)));
}

// Returns positions in gHotbarHotkeys, not hotkey ids: a refused id 2 is reported as 1.
std::vector<int> RegisterHotbarHotkeys(HWND hotbar) {
    std::vector<int> refused;
    for (std::size_t i = 0; i < gHotbarHotkeys.size(); ++i) {
        UINT modifiers = 0, key = 0;
        HotkeyCombination(gHotbarHotkeys[i], modifiers, key);
        const BOOL made = gRegisterHotKey ? gRegisterHotKey(hotbar, static_cast<int>(i + 1), modifiers, key) : FALSE;
        // An unset entry has key 0; its failure is not reported, since there is no combination to
        // replace.
        if (!made && key != 0) refused.push_back(static_cast<int>(i));
    }
    return refused;
}

void ApplyHotbarHotkeys(HWND settings) {
    const std::shared_ptr<TarnelHotKey> fields[] = {gHideHotkeyField, gPinHotkeyField, gChestHotkeyField};
    // All three fields are checked before the list is touched, so one invalid combination leaves
    // the old hotkeys registered.
    for (const auto& field : fields)
        if (!field || field->valid != 1) return;
    gHotbarHotkeys.clear();
    for (const auto& field : fields) {
        const bool holds = !field->keys.empty() && !field->keys.front().empty();
        // An unset field is stored as one empty text to hold its position in the list.
        gHotbarHotkeys.push_back(holds ? field->keys : HotkeyEntry{L""});
    }
    SaveHotbarHotkeys();
    HWND hotbar = FindHotbarWindow();
    // Released first, because registering an id again for the same window keeps the old
    // combination active beside the new one.
    for (int id = 1; id <= 3; ++id)
        if (gUnregisterHotKey) gUnregisterHotKey(hotbar, id);
    const std::vector<int> refused = RegisterHotbarHotkeys(hotbar);
    if (!refused.empty()) {
        // Named, and the window stays so that another combination can be recorded.
        static std::wstring notice;
        notice = L"热键 " + HotkeyText(gHotbarHotkeys[refused.front()]) + L" 已被占用,请换一个组合";
        gSettingsNoticeShowing = 1;
        ShowTopNotice(settings, notice.c_str());
        gSettingsNoticeShowing = 0;
        if (IsWindow(settings)) SetForegroundWindow(settings);
        return;
    }
    gSettingsClosing = 1;
    DestroyWindow(settings);
}

void OpenHotkeySettings() {
    LoadHotbarHotkeys();
    WindowDescriptor& d = gHotkeySettingsDescriptor;
    d.hInstance = gInstance;
    d.title = kHotkeySettingsTitle;
    d.className = kHotkeySettingsClass;
    d.wndProc = HotkeySettingsWindowProc;
    d.width = static_cast<int>(380 * gDpiScale);
    d.height = static_cast<int>(460 * gDpiScale);
    d.borderless = 1;
    // An open window is replaced, not reused, and destroying it lets WM_DESTROY clear d.hwnd.
    if (d.hwnd && IsWindow(d.hwnd)) {
        gSettingsClosing = 1;
        DestroyWindow(d.hwnd);
    }
    gSettingsClosing = 0;
    if (CreateWindowFromDescriptor(d) != 1 || !d.hwnd) return;
    HWND hwnd = d.hwnd;
    RECT client{};
    GetClientRect(hwnd, &client);
    const int r = static_cast<int>(14 * std::ceil(gDpiScale));
    // The region is not deleted here: after a successful SetWindowRgn the system owns it.
    SetWindowRgn(hwnd, CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, r, r), TRUE);
    CenterWindowOnScreen(hwnd);
    RegisterShadowWindowClass();
    Kestrix::Window::OuterShadow::DropShadow shadow;
    // Sharpness and size grow with the scale but are set only within range: at 1.5 they are 90 and
    // 37, while at 2 the size of 50 is over 40 and the shadow keeps its own default.
    const int sharpness = static_cast<int>(60 * gDpiScale);
    if (sharpness <= 160) shadow.sharpness = static_cast<BYTE>(sharpness);
    const int size = static_cast<int>(25 * gDpiScale);
    if (size >= -20 && size <= 40) shadow.size = static_cast<signed char>(size);
    shadow.darkness = 80;
    shadow.offsetX = 10;
    shadow.offsetY = 10;
    if (shadow.Create(hwnd)) gWindowShadows[hwnd] = shadow;
    Repaint(hwnd);
}

void PaintHotkeySettings(HWND hwnd, ID2D1RenderTarget* target) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // The target draws in units of gDpiScale pixels, hence the divisions: at a scale of 1.5 a
    // client width of 570 is 380 units.
    const double s = gDpiScale;
    const float W = static_cast<float>(client.right), H = static_cast<float>(client.bottom);
    const float fs = static_cast<float>(s);
    FillRectD2D(target, pv::PaletteColor(), 0, 0, W / fs, H / fs, 1.0f);
    DrawRoundRectD2D(target, 0, 1, 1, (W - 2) / fs, (H - 2) / fs, 11, 1.0f, 2, pv::PaletteTone30(), 1.0f, true);
    gHotkeySettingsPanel->Attach(hwnd, target);
    const COLORREF text = pv::PaletteText();
    DrawTextWeightD2D(target, L"\uF11C", 40, 41, 150, 32, 36, text, L"Font Awesome 6 Free", 0.95f, 400);
    DrawTextWeightD2D(target, L"热键设置", 100, 40, 150, 32, 28, text, L"Microsoft YaHei UI", 1.0f, 700);
    DrawTextWeightD2D(target, L"隐藏（显示）物品栏", 40, 100, 150, 32, 16, text, L"Microsoft YaHei UI", 0.95f, 400);
    DrawTextWeightD2D(target, L"置顶（置底）物品栏", 40, 185, 150, 32, 16, text, L"Microsoft YaHei UI", 0.95f, 400);
    DrawTextWeightD2D(target, L"全局打开背包", 40, 270, 150, 32, 16, text, L"Microsoft YaHei UI", 0.95f, 400);
    struct FieldPlace {
        std::shared_ptr<TarnelHotKey>* field;
        int y;
        std::size_t entry;
    };
    // The last number is the position in gHotbarHotkeys and must agree with the field order in
    // ApplyHotbarHotkeys.
    const FieldPlace places[] = {{&gHideHotkeyField, 135, 0}, {&gPinHotkeyField, 220, 1}, {&gChestHotkeyField, 305, 2}};
    for (const FieldPlace& place : places) {
        auto& field = *place.field;
        if (!field) field = Kestrix::tarnel::MakeTarnelHotKey();
        field->Set(40, place.y, static_cast<int>(W / s - 80), 35, L"", pv::tarnel::TowardsContrast(pv::PaletteTone10(), 5), 15,
                   text, [] {});
        if (gHotkeyFieldsPending == 1 && place.entry < gHotbarHotkeys.size()) {
            field->keys = gHotbarHotkeys[place.entry];
            field->UpdateKeyText();
        }
        gHotkeySettingsPanel->Add(field);
    }
    if (!gHotkeyConfirmButton) gHotkeyConfirmButton = Kestrix::tarnel::MakeTarnelButton();
    // The button outlives the window, so each paint hands it a callback with the current handle.
    // Its x of 380 - 140 = 240 plus its width of 100 leaves a margin of 40.
    gHotkeyConfirmButton->Set(static_cast<int>(W / s - 140), static_cast<int>(H / s - 75), 100, 35, L"确定", 0xBE5262,
                              15, text, [hwnd] { ApplyHotbarHotkeys(hwnd); });
    gHotkeySettingsPanel->Add(gHotkeyConfirmButton);
    gHotkeyFieldsPending = 0;
}

LRESULT CALLBACK HotkeySettingsWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: SetFocus(hwnd); return 0;
    case WM_DESTROY:
        pv::StopAnimationTimer(hwnd);
        if (gHotkeySettingsPanel->window == hwnd) gHotkeySettingsPanel->Attach(nullptr, nullptr);
        if (gHotkeySettingsDescriptor.hwnd == hwnd) gHotkeySettingsDescriptor.hwnd = nullptr;
        return 0;
    case WM_SIZE: ResizeHwndTarget(hwnd, lParam); return 0;
    case WM_ACTIVATE:
        // Closed once, when another window takes the activation.
        if (LOWORD(wParam) == WA_INACTIVE && !gSettingsClosing && !gSettingsNoticeShowing) {
            gSettingsClosing = 1;
            pv::StopAnimationTimer(hwnd);
            FadeOutWindow(hwnd);
            DestroyWindow(hwnd);
            // Saves the list, not the fields: a combination recorded but never confirmed is
            // dropped.
            SaveHotbarHotkeys();
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        DrawWithHwndTarget(hwnd, PaintHotkeySettings, static_cast<float>(96 * gDpiScale));
        EndPaint(hwnd, &ps);
        pv::SyncAnimationTimer(hwnd, 16);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        // While WM_WINDOWPOSCHANGING is handled the structure can still be edited, so a requested
        // z-order change ends up topmost.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOPMOST;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
        // Key messages carry no position, so the cursor's is taken and divided by the scale: pixel
        // 300 at 1.5 becomes 200. Handling the WM_SYSKEY messages here lets combinations with Alt
        // reach the panel, and Alt+F4 is not turned into a close.
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(hwnd, &p);
        p.x = static_cast<LONG>(p.x / gDpiScale);
        p.y = static_cast<LONG>(p.y / gDpiScale);
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        gHotkeySettingsPanel->DispatchKey(p, down ? kTarnelKeyDown : kTarnelKeyUp, static_cast<int>(wParam));
        Repaint(hwnd);
        return 0;
    }
    case WM_TIMER:
        if (wParam == pv::kTimerAnimate) {
            if (gAnimationCount >= 1) Repaint(hwnd);
            pv::SyncAnimationTimer(hwnd, 16);
        }
        return 0;
    case WM_MOUSEMOVE: {
        // Asked for on every move, because one WM_MOUSELEAVE ends the tracking.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, HOVER_DEFAULT};
        TrackMouseEvent(&track);
        if (gHotkeySettingsPanel->DispatchMouse(MessagePoint(lParam), kTarnelMouseMove) != 0) Repaint(hwnd);
        return 0;
    }
    case WM_LBUTTONDOWN: gHotkeySettingsPanel->DispatchMouse(MessagePoint(lParam), kTarnelLeftDown); return 0;
    case WM_LBUTTONUP: gHotkeySettingsPanel->DispatchMouse(MessagePoint(lParam), kTarnelLeftUp); return 0;
    case WM_RBUTTONUP: return 0;
    case WM_MOUSELEAVE:
        gHotkeySettingsPanel->DispatchMouse(MessagePoint(lParam), kTarnelMouseLeave);
        Repaint(hwnd);
        return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
