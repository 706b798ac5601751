/*
 * Loads the icon font collection, checks the family name it reports and draws two glyphs through
 * DirectWrite. The collection is the global gIconFontCollection, which outlives a single test, so
 * each test calls the create functions itself, factories first, and does not rely on test order.
 */
#include "ui/drawing/icon_font.h"

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/d2d_text.h"

using drawing_test::DibCanvas;
using drawing_test::kWhite;
using drawing_test::TestWindow;

TEST(IconFont, CollectionComesFromResource141) {
    ASSERT_TRUE(CreateDrawingFactories());
    ASSERT_TRUE(CreateIconFontCollection());
    ASSERT_NE(gIconFontCollection, nullptr);
    // A repeated call must succeed and keep the same collection, so pointers taken earlier remain
    // the current one.
    IDWriteFontCollection* first = gIconFontCollection;
    EXPECT_TRUE(CreateIconFontCollection());
    EXPECT_EQ(gIconFontCollection, first);
    EXPECT_EQ(gIconFontCollection->GetFontFamilyCount(), 1u);
    const std::wstring family = IconFontFamilyName();
    // rfind with position 0 can only match at the start, so this is a prefix test that allows a
    // suffix such as " Regular".
    EXPECT_EQ(family.rfind(L"Font Awesome 6 Free", 0), 0u) << "family reported: " << std::string(family.begin(), family.end());
    UINT32 index = 0;
    BOOL exists = FALSE;
    // A missing family is not an error for FindFamilyName; it is reported through exists, which is
    // why that flag is tested.
    gIconFontCollection->FindFamilyName(family.c_str(), &index, &exists);
    EXPECT_TRUE(exists);
}

TEST(IconFont, TheProgramsNamesForTheFamilyAreRecognised) {
    ASSERT_TRUE(CreateDrawingFactories());
    ASSERT_TRUE(CreateIconFontCollection());
    EXPECT_TRUE(IsIconFontFamily(L"Font Awesome 6 Free"));
    EXPECT_TRUE(IsIconFontFamily(L"Font Awesome 6 Free Regular"));
    EXPECT_TRUE(IsIconFontFamily(IconFontFamilyName()));
    EXPECT_FALSE(IsIconFontFamily(L"Segoe UI"));
    EXPECT_FALSE(IsIconFontFamily(nullptr));
}

TEST(IconFont, GlyphsDrawThroughDirectWriteUnderBothNames) {
    ASSERT_TRUE(CreateDrawingFactories());
    ASSERT_TRUE(CreateIconFontCollection());
    TestWindow window(200, 100);
    for (const wchar_t* family : {L"Font Awesome 6 Free", L"Font Awesome 6 Free Regular"}) {
        SCOPED_TRACE(testing::Message() << "family " << std::string(family, family + wcslen(family)));
        DibCanvas canvas(200, 100);
        DrawWithDcTarget(window.Get(), canvas.Dc(), [family](HWND, ID2D1RenderTarget* t) {
            // Clearing to white makes every other pixel count as glyph ink below.
            t->Clear(D2D1::ColorF(1.0f, 1.0f, 1.0f));
            DrawTextD2D(t, L"\xF14E", 20, 20, 60, 60, 40, RGB(0, 0, 0), family, 1.0f);  // compass
            DrawTextWeightD2D(t, L"\xF024", 110, 20, 60, 60, 40, RGB(0, 0, 0), family, 1.0f, 400);  // flag
        });
        // Each count covers just the 60 x 60 box of its glyph, from 20 to 80 and from 110 to 170.
        const int compass = canvas.CountDifferent(20, 20, 80, 80, kWhite);
        const int flag = canvas.CountDifferent(110, 20, 170, 80, kWhite);
        EXPECT_GT(compass, 200);
        EXPECT_GT(flag, 200);
        EXPECT_NE(compass, flag);  // two different glyphs, not two fallback boxes
    }
}
