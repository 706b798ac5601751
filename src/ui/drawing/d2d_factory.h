#pragma once

// Creates the process-wide drawing factories into the start-up globals: the
// single-threaded Direct2D factory (gD2DFactory), the shared DC render target
// (gDcRenderTarget: B8G8R8A8_UNORM, premultiplied alpha, 96 x 96 DPI) and the shared
// DirectWrite factory (gDWriteFactory). True when all three exist; safe to call again.
bool CreateDrawingFactories();
