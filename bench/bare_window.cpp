// The yardstick of scripts/bench: a bare 1150 x 720 window that paints through a
// Direct2D HWND render target and draws one DirectWrite text, as the program's main
// window does, and otherwise waits for messages.
#include <windows.h>
#include <d2d1.h>
#include <dwrite.h>

namespace {

// Creates the factories and the text format once in wWinMain, then leaves the drawing to WM_PAINT,
// which travels from the message loop through WindowProc to Paint. The four globals carry the
// objects between these calls. The render target is made in the first paint and made again in a
// later one if EndDraw reports it lost.
ID2D1Factory* gFactory = nullptr;
IDWriteFactory* gWrite = nullptr;
IDWriteTextFormat* gFormat = nullptr;
ID2D1HwndRenderTarget* gTarget = nullptr;

void Paint(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    if (!gTarget) {
        // A client rectangle starts at 0, 0, so right and bottom are its width and height.
        const D2D1_SIZE_U size = D2D1::SizeU(client.right, client.bottom);
        gFactory->CreateHwndRenderTarget(D2D1::RenderTargetProperties(), D2D1::HwndRenderTargetProperties(window, size),
                                         &gTarget);
    }
    // If creation failed, this paint draws nothing and the next one tries again.
    if (!gTarget) return;
    gTarget->BeginDraw();
    gTarget->Clear(D2D1::ColorF(0x262936));
    ID2D1SolidColorBrush* brush = nullptr;
    gTarget->CreateSolidColorBrush(D2D1::ColorF(0xF4F4F4), &brush);
    if (brush && gFormat) {
        const wchar_t text[] = L"Bare window";
        // The length leaves out the terminating null: 12 array elements, 11 characters.
        gTarget->DrawText(text, ARRAYSIZE(text) - 1, gFormat, D2D1::RectF(40, 40, 600, 100), brush);
    }
    // The brush belongs to this target. Making and releasing it within one paint means that none
    // is left over when the target is dropped below.
    if (brush) brush->Release();
    if (gTarget->EndDraw() == static_cast<HRESULT>(D2DERR_RECREATE_TARGET)) {
        gTarget->Release();
        gTarget = nullptr;
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint marks the window's update region as valid; without it WM_PAINT would come
        // again and again.
        BeginPaint(window, &ps);
        Paint(window);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                      reinterpret_cast<void**>(&gFactory));
    DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory), reinterpret_cast<IUnknown**>(&gWrite));
    if (!gFactory || !gWrite) return 1;
    gWrite->CreateTextFormat(L"Segoe UI", nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                             DWRITE_FONT_STRETCH_NORMAL, 24.0f, L"zh-cn", &gFormat);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"PavoletBenchBareWindow";
    RegisterClassExW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 1150, 720,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error, so the comparison with 0 ends the loop
    // on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
