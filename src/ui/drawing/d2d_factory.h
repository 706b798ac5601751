#pragma once

struct ID2D1Factory;
struct ID2D1DCRenderTarget;
struct IDWriteFactory;

// The process-wide drawing factories, made once on the UI thread.
extern ID2D1Factory* gD2DFactory;
extern ID2D1DCRenderTarget* gDcRenderTarget;
extern IDWriteFactory* gDWriteFactory;

// The two factories alone (gD2DFactory, gDWriteFactory); true when both exist. Safe to
// call again.
bool CreateFactories();
// The shared DC render target, made at the first call once gD2DFactory exists (making it
// sets up a graphics device, the dearest step of start-up: it waits for a first paint);
// null when it cannot be made.
ID2D1DCRenderTarget* SharedDcRenderTarget();
// Creates the process-wide drawing factories into the start-up globals: the
// single-threaded Direct2D factory (gD2DFactory), the shared DC render target
// (gDcRenderTarget: B8G8R8A8_UNORM, premultiplied alpha, 96 x 96 DPI) and the shared
// DirectWrite factory (gDWriteFactory). True when all three exist; safe to call again.
bool CreateDrawingFactories();
