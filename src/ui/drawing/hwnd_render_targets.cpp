#include "ui/drawing/hwnd_render_targets.h"

#include <commctrl.h>

#include "ui/drawing/d2d_factory.h"

std::unordered_map<HWND, ID2D1HwndRenderTarget*> gHwndRenderTargets;

namespace {

constexpr UINT_PTR kForgetTargetSubclass = 0x4432;
constexpr wchar_t kAnchorClass[] = L"Pavolet.UI.TargetAnchor";

ID2D1HwndRenderTarget* CreateTargetFor(HWND hwnd, float dpi) {
    if (!gD2DFactory) return nullptr;
    RECT client{};
    GetClientRect(hwnd, &client);
    const D2D1_RENDER_TARGET_PROPERTIES properties =
        D2D1::RenderTargetProperties(D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(), dpi, dpi,
                                     D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE, D2D1_FEATURE_LEVEL_DEFAULT);
    const D2D1_HWND_RENDER_TARGET_PROPERTIES window = D2D1::HwndRenderTargetProperties(
        hwnd, D2D1::SizeU(client.right - client.left, client.bottom - client.top), D2D1_PRESENT_OPTIONS_NONE);
    ID2D1HwndRenderTarget* target = nullptr;
    if (FAILED(gD2DFactory->CreateHwndRenderTarget(&properties, &window, &target))) return nullptr;
    return target;
}

// All targets of the factory share one Direct3D device, and under Wine one drawing context
// that stays on the swap chain it drew last: releasing that target would leave it on freed
// memory, and from then on the DC target (every layered window's image) draws nothing. One
// empty frame on a hidden window's target of its own first moves the context there.
void MoveContextOffTarget() {
    static HWND anchor = nullptr;
    static ID2D1HwndRenderTarget* anchorTarget = nullptr;
    if (!anchor || !IsWindow(anchor)) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kAnchorClass;
        RegisterClassW(&wc);
        anchor = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kAnchorClass, L"", WS_POPUP, 0, 0, 1, 1,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        if (anchorTarget) anchorTarget->Release();
        anchorTarget = anchor ? CreateTargetFor(anchor, 96.0f) : nullptr;
    }
    if (!anchorTarget) return;
    anchorTarget->BeginDraw();
    if (FAILED(anchorTarget->EndDraw())) {
        anchorTarget->Release();
        anchorTarget = nullptr;
        DestroyWindow(anchor);
        anchor = nullptr;
    }
}

// A destroyed window's handle can be reused by a new window; its target must not be.
LRESULT CALLBACK ForgetTargetOnDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR) {
    if (message == WM_NCDESTROY) {
        auto entry = gHwndRenderTargets.find(hwnd);
        if (entry != gHwndRenderTargets.end()) {
            if (entry->second) {
                MoveContextOffTarget();
                entry->second->Release();
            }
            gHwndRenderTargets.erase(entry);
        }
        RemoveWindowSubclass(hwnd, ForgetTargetOnDestroy, id);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void DrawWithHwndTarget(HWND hwnd, const D2DPainter& painter, float dpi) {
    if (!hwnd || !IsWindow(hwnd)) return;
    auto [entry, added] = gHwndRenderTargets.try_emplace(hwnd, nullptr);
    if (added) SetWindowSubclass(hwnd, ForgetTargetOnDestroy, kForgetTargetSubclass, 0);
    if (!entry->second) entry->second = CreateTargetFor(hwnd, dpi);
    ID2D1HwndRenderTarget* target = entry->second;
    if (!target) return;
    target->SetDpi(dpi, dpi);
    // The painter may destroy the window, which drops the map's reference.
    target->AddRef();
    target->BeginDraw();
    if (painter) painter(hwnd, target);
    if (FAILED(target->EndDraw())) {
        // Device lost: the next paint makes a new target.
        auto again = gHwndRenderTargets.find(hwnd);
        if (again != gHwndRenderTargets.end() && again->second == target) {
            again->second = nullptr;
            target->Release();
        }
    }
    target->Release();
}

void ResizeHwndTarget(HWND hwnd, LPARAM clientSize) {
    auto entry = gHwndRenderTargets.find(hwnd);
    if (entry != gHwndRenderTargets.end() && entry->second)
        entry->second->Resize(D2D1::SizeU(LOWORD(clientSize), HIWORD(clientSize)));
}
