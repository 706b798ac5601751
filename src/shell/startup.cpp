#include "shell/startup.h"

wchar_t gWindowTitle[100] = L"Pavolet";
wchar_t gWindowClass[100] = L"PAVOLET";
HINSTANCE gInstance = nullptr;
ID2D1Factory* gD2DFactory = nullptr;
ID2D1DCRenderTarget* gDcRenderTarget = nullptr;
IDWriteFactory* gDWriteFactory = nullptr;
ULONG_PTR gGdiplusToken = 0;
HANDLE gIconFontHandle = INVALID_HANDLE_VALUE;
unsigned char gLegacyWindows = 0;
