/*
 * Paints Direct2D controls onto a memory bitmap, sends them events through one panel and checks
 * pixels, control fields and the global gAnimationCount. Adding a control to the attached panel
 * draws it, and animations advance by paints and not by time, so a test steps them by painting
 * repeatedly. In the calls below mouse type 0 is a press, 1 a release, 4 a move and 5 a leave,
 * while key types 6 and 7 are key down and key up. A dispatch answers -1 when no control takes the
 * event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../drawing/drawing_fixtures.h"
#include "support/harness/harness.h"
#include "ui/controls/click_model.h"
#include "ui/controls/tarnel_button.h"
#include "ui/controls/tarnel_label.h"
#include "ui/controls/tarnel_motion.h"
#include "ui/controls/tarnel_panel.h"
#include "ui/controls/tarnel_slider.h"
#include "ui/controls/tarnel_switch.h"
#include "ui/controls/tarnel_text_box.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/d2d_factory.h"
#include "ui/drawing/d2d_shapes.h"
#include "ui/drawing/d2d_targets.h"
#include "ui/drawing/icon_font.h"
#include "ui/drawing/palette.h"

namespace {

using namespace Kestrix::tarnel;
using drawing_test::DibCanvas;
using drawing_test::kWhite;
using drawing_test::Near;
using drawing_test::TestWindow;

// The DPI scale and the animation count are process-wide, so they start at 1.0 and 0 here, and the
// count found before is put back last, after the panel has let go of its controls. Window and
// bitmap are both 200 by 120, so a dispatch point and a bitmap pixel share coordinates.
class TarnelControlsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDrawingFactories());
        gDpiScale = 1.0;
        savedCount = gAnimationCount;
        gAnimationCount = 0;
    }
    void TearDown() override {
        panel.Attach(nullptr, nullptr);
        if (target) target->Release();
        gDpiScale = 1.0;
        gAnimationCount = savedCount;
    }
    // One paint of the window as an owner does it: attach, then add the control.
    // One paint of the window as an owner does it: attach, then add the controls. The
    // target is GDI-compatible, as the windows' own targets are, for the switch's shadow.
    template <class... T>
    void Paint(const std::shared_ptr<T>&... controls) {
        if (!target) {
            const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
                D2D1_RENDER_TARGET_TYPE_DEFAULT,
                D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.0f, 96.0f,
                D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE, D2D1_FEATURE_LEVEL_DEFAULT);
            ASSERT_TRUE(SUCCEEDED(gD2DFactory->CreateDCRenderTarget(&properties, &target)));
        }
        canvas.Fill(kWhite);
        const RECT all{0, 0, canvas.Width(), canvas.Height()};
        // A DC render target has to be bound to a DC before BeginDraw, and drawing errors are
        // reported at EndDraw, hence the check at the end. The fold adds the controls from left to
        // right.
        target->BindDC(canvas.Dc(), &all);
        target->BeginDraw();
        target->Clear(ColourToD2D(kWhite, 1.0f));
        panel.Attach(window.Get(), target);
        (panel.Add(controls), ...);
        ASSERT_TRUE(SUCCEEDED(target->EndDraw()));
    }
    // The first row inside the rectangle holding a pixel other than `background`, or -1.
    int FirstInkRow(int left, int top, int right, int bottom, COLORREF background) const {
        for (int y = top; y < bottom; ++y)
            if (canvas.CountDifferent(left, y, right, y + 1, background) > 0) return y;
        return -1;
    }
    // The darkest pixel inside the rectangle, by channel sum.
    COLORREF Darkest(int left, int top, int right, int bottom) const {
        // A blank area returns white. The darkest pixel stands for the text's full colour, since
        // the pixels at a glyph's edge are blended with the lighter ground.
        COLORREF best = kWhite;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const COLORREF c = canvas.At(x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < GetRValue(best) + GetGValue(best) + GetBValue(best))
                    best = c;
            }
        return best;
    }

    TestWindow window{200, 120};
    DibCanvas canvas{200, 120};
    D2DKestrixPanel panel;
    ID2D1DCRenderTarget* target = nullptr;
    int savedCount = 0;
};

TEST(TarnelMotion, ColourRulesAndCurvesAtBothEnds) {
    using namespace pv::tarnel;
    // The limit lies between channel sums of 386 and 387. It sets the direction of
    // TowardsContrast: dark colours gain n and light ones lose it, held within 0 to 255. So 250,
    // 250, 10 with 20, sum 510, becomes 230, 230, 0, while AddToChannels adds whatever the sum and
    // gives 255, 255, 30.
    EXPECT_TRUE(IsDarkColour(RGB(129, 129, 128)));  // 386
    EXPECT_FALSE(IsDarkColour(RGB(129, 129, 129)));
    struct Case {
        COLORREF in;
        int n;
        COLORREF contrast, added;
    };
    const Case cases[] = {
        {RGB(0, 0, 0), 30, RGB(30, 30, 30), RGB(30, 30, 30)},
        {RGB(255, 255, 255), 30, RGB(225, 225, 225), RGB(255, 255, 255)},
        {RGB(250, 10, 0), 20, RGB(255, 30, 20), RGB(255, 30, 20)},        // dark: sum 260
        {RGB(250, 250, 10), 20, RGB(230, 230, 0), RGB(255, 255, 30)},     // light: minus, clamped at 0
        {RGB(5, 100, 250), -20, RGB(0, 80, 230), RGB(0, 80, 230)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TowardsContrast(c.in, c.n), c.contrast) << std::hex << c.in;
        EXPECT_EQ(AddToChannels(c.in, c.n), c.added) << std::hex << c.in;
    }
    // Both curves end at 0.5, not 1, so a colour change of n reaches n / 2. At 0.9 the value
    // 0.4995 is half of 1 - 0.1 cubed; the bounce at 0.5 works out to about 0.3828.
    EXPECT_DOUBLE_EQ(EaseOutHalf(0), 0);
    EXPECT_DOUBLE_EQ(EaseOutHalf(1), 0.5);
    EXPECT_NEAR(EaseOutHalf(0.9), 0.4995, 1e-9);
    EXPECT_DOUBLE_EQ(BounceHalf(0), 0);
    EXPECT_NEAR(BounceHalf(1), 0.5, 1e-9);
    EXPECT_NEAR(BounceHalf(0.5), 0.5 * (7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75), 1e-9);
}

TEST_F(TarnelControlsTest, HotKeyRecordsCombinations) {
    struct Case {
        const char* name;
        bool clickFirst;
        std::vector<std::pair<int, int>> events;  // type, key code
        std::wstring recorded;
        int valid;
    };
    // Codes are virtual keys: 16, 17 and 18 are Shift, Ctrl and Alt, 65 to 90 the letters. A
    // combination is valid when a modifier goes with a main key. The first main key wins until a
    // release, after which the next key down starts a new recording: Ctrl+A, release of A, then
    // Alt and B leaves ALT+B.
    const Case cases[] = {
        {"ctrl a", false, {{6, 17}, {6, 65}, {7, 65}, {7, 17}}, L"CTRL+A", 1},
        {"second main key ignored", false, {{6, 65}, {6, 66}, {7, 66}, {7, 65}}, L"A", 0},
        {"shift alone", false, {{6, 16}, {7, 16}}, L"SHIFT", 0},
        {"f5 records nothing", false, {{6, 116}, {7, 116}}, L"", 0},
        {"enter is a main key", false, {{6, 13}, {6, 65}, {7, 65}}, L"ENTER", 0},
        {"a key after a release starts anew", false, {{6, 17}, {6, 65}, {7, 65}, {6, 18}, {6, 66}, {7, 66}},
         L"ALT+B", 1},
        {"held modifier once", false, {{6, 17}, {6, 17}, {6, 16}, {6, 48}, {7, 48}}, L"CTRL+SHIFT+0", 1},
        {"codes above 90 ignored", false, {{6, 17}, {6, 91}, {7, 91}}, L"CTRL", 0},
        {"after a click", true, {{6, 17}, {6, 90}, {7, 90}}, L"CTRL+Z", 1},
    };
    for (const Case& c : cases) {
        auto key = MakeTarnelHotKey();
        int changes = 0;
        key->Set(0, 10, 120, 99, L"ignored", RGB(200, 200, 200), 15, 0, [&] { ++changes; });
        Paint(key);
        const POINT over{50, 20};
        if (c.clickFirst) {
            panel.DispatchMouse(over, 0);
            panel.DispatchMouse(over, 1);
            EXPECT_EQ(changes, 1) << c.name;
            EXPECT_EQ(key->keys, std::vector<std::wstring>{L""}) << c.name;
        }
        // A 0 means that the control under the point took the event, which holds for ignored codes
        // as well.
        for (auto [type, code] : c.events) EXPECT_EQ(panel.DispatchKey(over, type, code), 0) << c.name;
        EXPECT_EQ(key->recordedText, c.recorded) << c.name;
        EXPECT_EQ(key->valid, c.valid) << c.name;
    }
}

TEST_F(TarnelControlsTest, HotKeyFieldPlacementAndInvalidFace) {
    auto key = MakeTarnelHotKey();
    // Set does not keep all it is given: x 7 becomes 40, height 99 becomes 35 and the text gives
    // way to a prompt, while the width stays 120.
    key->Set(7, 30, 120, 99, L"ignored", RGB(200, 200, 200), 8, 0, nullptr);
    EXPECT_EQ(key->x, 40);
    EXPECT_EQ(key->cy, 35);
    EXPECT_EQ(key->cx, 120);
    EXPECT_EQ(key->displayText, L"悬停并按下组合键...");
    Paint(key);
    EXPECT_EQ(canvas.At(45, 40), RGB(200, 200, 200));
    panel.DispatchKey({50, 40}, 6, VK_SHIFT);
    panel.DispatchKey({50, 40}, 7, VK_SHIFT);
    Paint(key);
    EXPECT_EQ(key->displayText, L"SHIFT");
    // A COLORREF holds blue, green and red from high to low byte, so 0x7773FF is red 255, green
    // 115, blue 119. Shift alone is no valid combination, and the field shows that with this face.
    EXPECT_EQ(canvas.At(45, 40), 0x7773FF);
    EXPECT_EQ(key->faceColor, 0x7773FFu);
}

TEST_F(TarnelControlsTest, SliderValueFromTheCursorAtTwoScales) {
    pvtest::SetCursorAndSettle(0, 0);  // the window's client area starts at the screen's corner
    struct Case {
        double scale;
        int cursorX;
        int value;
    };
    // 220 wide at x 0: the track starts at 10 s and is 200 s long.
    const Case cases[] = {{1.0, 110, 50}, {1.0, 5, 0}, {1.0, 300, 100}, {1.0, 11, 0}, {1.0, 12, 1},
                          {1.5, 165, 50}, {1.5, 14, 0}, {1.5, 400, 100}, {1.5, 315, 100}, {1.5, 312, 99}};
    // The value is (cursor - 10 s) * 100 / (200 s), cut to a whole number and held within 0 to
    // 100. At scale 1, x = 11 gives 0.5 and so 0, and 12 gives 1. At 1.5 the track runs from 15 to
    // 315, so 312 gives 297 / 300, which is 99.
    for (const Case& c : cases) {
        gDpiScale = c.scale;
        auto slider = std::make_shared<TarnelSlider>();
        slider->SetRect(0, 0, 220, 40);
        int changes = 0;
        slider->onChange = [&] { ++changes; };
        Paint(slider);
        pvtest::SetCursorAndSettle(c.cursorX, 20);
        // The point 20, 20 merely finds the slider; the value comes from the real cursor, which is
        // why that is moved first.
        EXPECT_EQ(panel.DispatchMouse({20, 20}, 0), 0);
        EXPECT_EQ(slider->value, c.value) << c.scale << " at " << c.cursorX;
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(TarnelControlsTest, SliderDragFollowsTheCursorUntilAnyButtonUp) {
    auto slider = std::make_shared<TarnelSlider>();
    slider->SetRect(0, 0, 220, 40);
    auto other = MakeTarnelButton();
    other->Set(0, 60, 50, 30, L"", 0, 15, 0, nullptr);
    Paint(slider, other);
    // x 60 gives (60 - 10) / 2 = 25, and 160 gives 75. After the release the cursor goes to 110,
    // which would give 50, so a value still at 75 shows that the drag has ended.
    pvtest::SetCursorAndSettle(60, 20);
    panel.DispatchMouse({60, 20}, 0);
    EXPECT_EQ(slider->value, 25);
    pvtest::SetCursorAndSettle(160, 20);
    panel.DispatchMouse({160, 20}, 4);
    EXPECT_EQ(slider->value, 75);
    // Released over the other control: the drag is over all the same.
    panel.DispatchMouse({10, 70}, 1);
    pvtest::SetCursorAndSettle(110, 20);
    panel.DispatchMouse({110, 20}, 4);
    EXPECT_EQ(slider->value, 75);
    EXPECT_EQ(slider->dragging, 0);
}

TEST_F(TarnelControlsTest, SwitchToggles) {
    auto toggle = std::make_shared<TarnelSwitch>();
    toggle->switchX = 20, toggle->switchY = 20, toggle->switchWidth = 60, toggle->switchHeight = 30;
    int toggles = 0;
    toggle->onToggle = [&] { ++toggles; };
    Paint(toggle);
    // A release toggles without a press before it; previousState takes the value that state had
    // until then.
    panel.DispatchMouse({30, 30}, 1);
    EXPECT_EQ(toggle->state, 1);
    EXPECT_EQ(toggle->previousState, 0);
    panel.DispatchMouse({30, 30}, 1);
    EXPECT_EQ(toggle->state, 0);
    EXPECT_EQ(toggle->previousState, 1);
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(panel.DispatchMouse({10, 10}, 1), -1);  // its own rectangle only
}

TEST_F(TarnelControlsTest, AnimationCountOverAHover) {
    gAnimationCount = 2;  // other animations already running
    auto button = MakeTarnelButton();
    button->Set(20, 20, 100, 40, L"", RGB(100, 100, 100), 15, 0, nullptr);
    Paint(button);
    EXPECT_EQ(gAnimationCount, 2);  // at rest: nothing counted
    panel.DispatchMouse({30, 30}, 4);
    // The button adds one to the count when its animation starts and takes it off on the paint
    // that reaches frame 10, so the tenth paint already reads 2. On the way back the frame falls
    // from 10 to 0 with the same bookkeeping.
    for (int paint = 1; paint <= 10; ++paint) {
        Paint(button);
        EXPECT_EQ(gAnimationCount, paint < 10 ? 3 : 2) << paint;
        EXPECT_EQ(button->frame, paint);
    }
    Paint(button);
    EXPECT_EQ(gAnimationCount, 2);
    panel.DispatchMouse({30, 30}, 5);
    for (int paint = 1; paint <= 10; ++paint) {
        Paint(button);
        EXPECT_EQ(gAnimationCount, paint < 10 ? 3 : 2) << paint;
    }
    EXPECT_EQ(button->frame, 0);
}

TEST_F(TarnelControlsTest, PressBouncesWhileHeldAndAReleaseClearsPressedFirst) {
    auto button = MakeTarnelButton();
    int clicks = 0;
    button->Set(20, 20, 100, 40, L"", RGB(100, 100, 100), 15, 0, [&] { ++clicks; });
    Paint(button);
    panel.DispatchMouse({30, 30}, 0);
    EXPECT_EQ(button->pressed, 1);
    for (int paint = 1; paint <= 10; ++paint) {
        Paint(button);
        EXPECT_EQ(gAnimationCount, paint < 10 ? 1 : 0) << paint;
    }
    // Fully pressed: face raised by 20 B(1) = 10 and shrunk by half a pixel.
    EXPECT_EQ(canvas.At(25, 40), RGB(110, 110, 110));
    panel.DispatchMouse({30, 30}, 1);
    EXPECT_EQ(button->pressed, 0);
    EXPECT_EQ(clicks, 1);
    // One paint after the release the face is back at 100 and nothing is counted: letting go has
    // no animation of its own.
    Paint(button);
    EXPECT_EQ(gAnimationCount, 0);
    EXPECT_EQ(canvas.At(25, 40), RGB(100, 100, 100));
}

TEST_F(TarnelControlsTest, AControlDestroyedHalfwayGivesItsShareBack) {
    gAnimationCount = 1;
    auto button = MakeTarnelButton();
    button->Set(20, 20, 100, 40, L"", RGB(100, 100, 100), 15, 0, nullptr);
    auto text = std::make_shared<TarnelText>();
    text->textX = 10, text->textY = 70, text->textWidth = 100, text->textHeight = 30;
    Paint(button, text);
    panel.DispatchMouse({30, 30}, 0);
    text->hovered = 1;
    Paint(button, text);
    EXPECT_EQ(gAnimationCount, 3);
    // The count is 1 from outside plus one each for button and text. The panel was given the
    // button too, so it is detached first; reset() then destroys the button as its last owner, and
    // its share goes back halfway through the animation, 3 to 2.
    panel.Attach(nullptr, nullptr);
    button.reset();
    EXPECT_EQ(gAnimationCount, 2);
    text->ComeToRest();
    EXPECT_EQ(gAnimationCount, 1);
    EXPECT_EQ(text->frame, 0);
    text->ComeToRest();  // at rest already: nothing more given back
    EXPECT_EQ(gAnimationCount, 1);
}

TEST_F(TarnelControlsTest, ButtonFaceAtRestAndHovered) {
    auto button = MakeTarnelButton();
    button->Set(20, 20, 100, 40, L"OK", RGB(200, 92, 108), 15, RGB(244, 244, 244), nullptr);
    Paint(button);
    EXPECT_EQ(canvas.At(25, 40), RGB(200, 92, 108));
    EXPECT_EQ(canvas.At(17, 40), kWhite);
    // White caption ink in the middle.
    EXPECT_GT(canvas.CountDifferent(50, 20, 90, 60, RGB(200, 92, 108)), 10);
    panel.DispatchMouse({30, 30}, 4);
    for (int i = 0; i < 10; ++i) Paint(button);
    // The finished hover adds 20 E(1) = 10 per channel. The sum 200 + 92 + 108 = 400 counts as
    // light, yet the face gets brighter: this change does not go by contrast.
    EXPECT_EQ(canvas.At(25, 40), RGB(210, 102, 118));
}

TEST_F(TarnelControlsTest, SwitchTrackKnobAndHoverShadow) {
    auto toggle = std::make_shared<TarnelSwitch>();
    toggle->switchX = 40, toggle->switchY = 40, toggle->switchWidth = 80, toggle->switchHeight = 40;
    toggle->offTrackColor = RGB(200, 200, 200), toggle->offKnobColor = RGB(90, 90, 90);
    toggle->onTrackColor = RGB(40, 160, 40), toggle->onKnobColor = RGB(250, 250, 250);
    toggle->offBorderColor = RGB(200, 200, 200), toggle->onBorderColor = RGB(40, 160, 40);
    Paint(toggle);
    // Knob inset 6, 28 across: off at the left.
    EXPECT_EQ(canvas.At(60, 60), RGB(90, 90, 90));
    EXPECT_EQ(canvas.At(100, 60), RGB(200, 200, 200));
    EXPECT_EQ(canvas.At(30, 60), kWhite);  // no shadow before a hover
    toggle->state = 1;
    Paint(toggle);
    EXPECT_EQ(canvas.At(60, 60), RGB(40, 160, 40));
    EXPECT_EQ(canvas.At(100, 60), RGB(250, 250, 250));
    panel.DispatchMouse({50, 50}, 4);
    EXPECT_EQ(toggle->hoverMark, 1);
    for (int i = 0; i < 10; ++i) Paint(toggle);
    EXPECT_NE(canvas.At(37, 60), kWhite);  // the shadow around the pill
    EXPECT_EQ(canvas.At(5, 5), kWhite);
}

TEST_F(TarnelControlsTest, SliderFilledPart) {
    auto slider = std::make_shared<TarnelSlider>();
    slider->SetRect(0, 0, 200, 60);
    // The fill is painted 10 lighter than this per channel, so the pixels below read 50.
    slider->color = RGB(40, 40, 40);
    slider->value = 40;
    Paint(slider);
    // 40 % of 180 from x 10: the fill ends at 82.
    EXPECT_EQ(canvas.At(20, 16), RGB(50, 50, 50));
    EXPECT_EQ(canvas.At(80, 16), RGB(50, 50, 50));
    EXPECT_NE(canvas.At(100, 16), RGB(50, 50, 50));
    EXPECT_NE(canvas.At(100, 16), kWhite);  // the translucent track
    EXPECT_EQ(canvas.At(5, 30), kWhite);
}

TEST_F(TarnelControlsTest, TextBoxScrollStaysInsideTheBox) {
    auto box = std::make_shared<TarnelMultiTextBox>();
    box->SetRect(20, 20, 160, 80);
    box->fontSize = 16;
    std::wstring text;
    for (int i = 0; i < 20; ++i) text += L"Line of text " + std::to_wstring(i) + L"\n";
    box->text = text;
    // The scroll reads 1 after the first paint. SetRefresh leaves an amount for the next paint to
    // add, 1 + 40 = 41, limited to content less box, 320 - 80 = 240. The paint uses the amount up,
    // so TakeRefresh then returns 0.
    Paint(box);
    EXPECT_EQ(box->scroll, 1);
    panel.SetRefresh(40);
    Paint(box);
    EXPECT_EQ(box->scroll, 41);
    panel.SetRefresh(10000);
    Paint(box);
    EXPECT_EQ(box->scroll, 20 * 16 - 80);  // content height less the box
    EXPECT_EQ(panel.TakeRefresh(), 0);
    // Text clipped to the box: nothing drawn outside it.
    EXPECT_EQ(canvas.CountDifferent(0, 0, 200, 17, kWhite), 0);
    EXPECT_EQ(canvas.CountDifferent(0, 103, 200, 120, kWhite), 0);
    EXPECT_EQ(canvas.CountDifferent(183, 0, 200, 120, kWhite), 0);
    // The thumb sits at the bottom of the right edge.
    const COLORREF thumb = pv::tarnel::TowardsContrast(pv::PaletteTone10(), 40);
    EXPECT_EQ(canvas.At(176, 97), thumb);

    // A short text stays put whatever the wheel does.
    box->text = L"short";
    panel.SetRefresh(90);
    Paint(box);
    // The pixel at 150, 60 lies away from the short text and gives the box colour as background. A
    // first row above 25 also rules out -1, the answer for no ink at all.
    const int before = FirstInkRow(30, 25, 170, 95, canvas.At(150, 60));
    EXPECT_GT(before, 25);
    EXPECT_LE(box->scroll, 1);
    panel.SetRefresh(-90);
    Paint(box);
    EXPECT_EQ(FirstInkRow(30, 25, 170, 95, canvas.At(150, 60)), before);

    // An empty text: the box alone, no thumb.
    box->text.clear();
    Paint(box);
    const COLORREF face = canvas.At(100, 60);
    EXPECT_EQ(canvas.CountDifferent(30, 30, 178, 92, face), 0);
}

TEST_F(TarnelControlsTest, TextTintsWhileHoveredOnItsOwnRectangle) {
    auto text = std::make_shared<TarnelText>();
    text->caption = L"WWW";
    text->color = RGB(20, 20, 20);
    text->fontSize = 40;
    text->textX = 10, text->textY = 10, text->textWidth = 180, text->textHeight = 60;
    Paint(text);
    EXPECT_TRUE(Near(Darkest(0, 0, 200, 120), RGB(20, 20, 20), 4));
    EXPECT_EQ(panel.DispatchMouse({100, 40}, 4), 0);
    EXPECT_EQ(panel.DispatchMouse({100, 100}, 4), -1);  // outside its own rectangle
    // The move outside has ended the hover, so the text is entered again before ten paints run the
    // tint to its end.
    panel.DispatchMouse({100, 40}, 4);
    for (int i = 0; i < 10; ++i) Paint(text);
    // Dark: 30 E(1) = 15 lighter.
    EXPECT_TRUE(Near(Darkest(0, 0, 200, 120), RGB(35, 35, 35), 4));
}

TEST_F(TarnelControlsTest, GlyphTintJumpsUpOnLeaving) {
    ASSERT_TRUE(CreateIconFontCollection());
    auto glyph = MakeTarnelFAFRText();
    int clicks = 0;
    glyph->Set(20, 20, 999, 999, L"\xF0C8", [&] { ++clicks; });
    EXPECT_EQ(glyph->GetRect().cx, 35);
    EXPECT_EQ(glyph->fontSize, 32.0f);
    Paint(glyph);
    EXPECT_TRUE(Near(Darkest(0, 0, 200, 120), 0x141414, 4));
    panel.DispatchMouse({30, 30}, 4);
    // While hovered the glyph runs on a scale of 30 frames, so ten paints reach a third. On
    // leaving, the frame drops from 10 to 9 but is read on a scale of ten, as 0.9, and the tint
    // goes up from 62 to 20 + 59 = 79.
    for (int i = 0; i < 10; ++i) Paint(glyph);
    // A third of the way: 120 E(1/3) = 42.
    EXPECT_TRUE(Near(Darkest(0, 0, 200, 120), RGB(62, 62, 62), 4));
    panel.DispatchMouse({150, 100}, 4);
    Paint(glyph);
    // Frame 9 on the full scale: 120 E(0.9) = 59.
    EXPECT_TRUE(Near(Darkest(0, 0, 200, 120), RGB(79, 79, 79), 4));
    panel.DispatchMouse({30, 30}, 1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
