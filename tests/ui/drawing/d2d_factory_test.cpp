/*
 * Checks that CreateDrawingFactories fills the three global drawing pointers and that the shared
 * DC target has the expected resolution and pixel format. The pointers outlive a test, so both
 * tests call CreateDrawingFactories first and may find them already made.
 */
#include "ui/drawing/d2d_factory.h"

#include <d2d1.h>
#include <dwrite.h>
#include <gtest/gtest.h>


TEST(CreateDrawingFactories, MakesTheThreeSharedObjectsOnce) {
    ASSERT_TRUE(CreateDrawingFactories());
    ASSERT_NE(gD2DFactory, nullptr);
    ASSERT_NE(gDcRenderTarget, nullptr);
    ASSERT_NE(gDWriteFactory, nullptr);
    ID2D1Factory* factory = gD2DFactory;
    ID2D1DCRenderTarget* target = gDcRenderTarget;
    IDWriteFactory* write = gDWriteFactory;
    // Success is reported again, but the pointers must stay: replaced objects would leave code
    // that kept them on old ones.
    EXPECT_TRUE(CreateDrawingFactories());
    EXPECT_EQ(gD2DFactory, factory);
    EXPECT_EQ(gDcRenderTarget, target);
    EXPECT_EQ(gDWriteFactory, write);
}

TEST(CreateDrawingFactories, TheDcTargetIsPremultipliedBgraAt96Dpi) {
    ASSERT_TRUE(CreateDrawingFactories());
    float dpiX = 0, dpiY = 0;
    gDcRenderTarget->GetDpi(&dpiX, &dpiY);
    EXPECT_EQ(dpiX, 96.0f);
    EXPECT_EQ(dpiY, 96.0f);
    const D2D1_PIXEL_FORMAT format = gDcRenderTarget->GetPixelFormat();
    EXPECT_EQ(format.format, DXGI_FORMAT_B8G8R8A8_UNORM);
    EXPECT_EQ(format.alphaMode, D2D1_ALPHA_MODE_PREMULTIPLIED);
}
