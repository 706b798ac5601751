/*
 * Paints the tab with the theme and link buttons, and applies the theme a button picks. Each paint
 * redefines and draws the six global controls with their callbacks, and HandleMoreTabMouse later
 * asks the same controls about the mouse. A theme callback writes colours into gThemePalette and
 * ends in FinishTheme, which drops cached pictures, saves and asks the window to refresh.
 */
#include "shell/pages/theme_tab.h"

#include "shell/nav_bar.h"
#include "shell/pages/card_list.h"
#include "shell/pages/gallery_drawing.h"
#include "shell/pages/init_page.h"
#include "shell/settings.h"
#include "shell/shell_open.h"
#include "shell/title_bar.h"
#include "shell/web_hosts.h"
#include "ui/dpi_scale.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/messages.h"
#include "ui/windows/page_transitions.h"

Kestrix::KestrixControl gSupportButton;
Kestrix::KestrixControl gCommunityButton;
Kestrix::KestrixControl gThemeLightButton;
Kestrix::KestrixControl gThemeNightButton;
Kestrix::KestrixControl gThemeCustomButton;
Kestrix::KestrixControl gThemeSeaButton;
COLORREF gThemeDialogColour = 0;
std::array<COLORREF, 16> gThemeDialogCustom{};

namespace {

constexpr wchar_t kBoldYahei[] = L"微软雅黑 Bold";

KestrixControlStyle FieldStyle() { return KestrixControlStyle(0xC85C6C, 0xF4F4F4, 0xFA8E9E, 0, 0, 18, 8, 18, 8); }

void SetBackground(int r, int g, int b) {
    gThemePalette.colorR = r;
    gThemePalette.colorG = g;
    gThemePalette.colorB = b;
}

void SetAccent(int r, int g, int b) {
    gThemePalette.captionR = r;
    gThemePalette.captionG = g;
    gThemePalette.captionB = b;
}

// Every theme ends here: the cached bar and backdrop go, the file keeps the colours and
// the window reads them back into its palette.
void FinishTheme(HWND window) {
    gNavBarCacheValid = 0;
    gCardShadowValid = 0;
    // Saving comes before the message, since the window takes its colours from what was saved. The
    // message is posted, not sent, so this function does not wait for the refresh.
    SaveSettings();
    PostMessageW(window, pv::kMsgRefreshBackdrop, 1, 0);
    gPageDirty = 1;
    InvalidateRect(window, nullptr, FALSE);
}

// Tells light themes by the red value alone: 241 for the light and custom ones, 232 for sea, while
// night has 38. A new light preset with another red must be added here, or its panel gets the
// night theme's kind of fill and shadow.
bool LightBackground() { return gThemePalette.colorR == 241 || gThemePalette.colorR == 232; }

}  // namespace

void ApplyLightTheme(HWND window) {
    SetBackground(241, 242, 244);
    SetAccent(241, 242, 244);
    FinishTheme(window);
}

void ApplyNightTheme(HWND window) {
    // Only the background changes here, so the accent of the theme before stays.
    SetBackground(38, 41, 54);
    FinishTheme(window);
}

void ApplySeaTheme(HWND window) {
    SetBackground(232, 237, 246);
    SetAccent(232, 237, 246);
    FinishTheme(window);
}

void AskColourFullOpen(HWND owner, COLORREF& remembered, std::array<COLORREF, 16>& custom) {
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.rgbResult = remembered;
    // The dialog reads and writes 16 entries through this pointer, so the array must outlive the
    // call and keep its size.
    choose.lpCustColors = custom.data();
    // CC_RGBINIT makes the dialog start from rgbResult; without it the remembered colour would be
    // ignored.
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (ChooseColorW(&choose)) remembered = choose.rgbResult;
}

void ApplyCustomTheme(HWND window) {
    AskColourFullOpen(window, gThemeDialogColour, gThemeDialogCustom);
    // The dialog's colour becomes the accent, while the background is that of the light preset, so
    // LightBackground holds here too.
    SetBackground(241, 242, 244);
    SetAccent(GetRValue(gThemeDialogColour), GetGValue(gThemeDialogColour), GetBValue(gThemeDialogColour));
    FinishTheme(window);
}

void OpenDonationPage(HWND window) {
    // The string is kept in a local so its characters live through the call; with gShellOpen null
    // nothing opens.
    const std::wstring address = pv::SupportPageAddress();
    if (gShellOpen) gShellOpen(window, L"open", address.c_str(), nullptr, SW_SHOW);
}

void OpenCommunityPage(HWND window) {
    const std::wstring address = pv::ForumAddress();
    if (gShellOpen) gShellOpen(window, L"open", address.c_str(), nullptr, SW_SHOW);
}

void PaintMoreTab(HWND w, HDC dc) {
    RECT client{};
    GetClientRect(w, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    const int t = gTitleOffset;
    const COLORREF text = pv::PaletteText();
    COLORREF fill = pv::PaletteTone30(), shadow = 0x141414;
    if (LightBackground()) {
        fill = RGB(228, 234, 243);
        shadow = RGB(181, 195, 223);
    }
    // Order matters: the shadow colour goes down first, the blur softens its edges, and the same
    // rectangle in the fill colour then covers the middle, leaving a soft rim.
    FillSolidRect(dc, 100, t + 40, width - 60, height + t - 80, shadow);
    BlurDcArea(dc, 3, 2, true, 60, t, width - 80, height - 40);
    FillSolidRect(dc, 100, t + 40, width - 60, height + t - 80, fill);

    DrawTextAlignedWithFont(dc, 130, t + 50, 300, 40, L"Pavolet的小空间qwq", 25, kBoldYahei, 1, text);
    // The green follows the background's red: 241 gives the darker RGB(0, 162, 60), night's 38 the
    // brighter RGB(38, 212, 110).
    DrawTextAlignedWithFont(dc, 130, t + 90, 400, 40, L"/*这里是作者的小窝和一些实验性功能的入口哦*/", 18, kBoldYahei, 1,
                            gThemePalette.colorR > 128 ? RGB(0, 162, 60) : RGB(38, 212, 110));
    DrawTextAligned(dc, 120, height - 180, 520, 40, L"您的支持是对创作的肯定和长期开发维护的动力~", 23, 0, text);
    DrawTextAligned(dc, 120, height - 140, 400, 40, L"帮助Pavolet做的更好!", 23, 0, text);

    // The callbacks run after this paint has ended, so they hold the window handle by value.
    gCommunityButton.DefineAndDraw(L"Button2", w, dc, 280, height - 100, 140, 40, [w] { OpenCommunityPage(w); },
                                   L"社区", KestrixControlStyle(0xEF892D, text, 0xD16B0F, 0, 0, 0, 0, 18, 8));
    gSupportButton.DefineAndDraw(L"Button2", w, dc, 120, height - 100, 140, 40, [w] { OpenDonationPage(w); },
                                 L"支持一下",
                                 KestrixControlStyle(RGB(221, 65, 71), 0xF4F4F4, RGB(192, 36, 70), 0, 0, 0, 0, 18, 8));
    gThemeLightButton.DefineAndDraw(L"Button2", w, dc, 120, 180, 140, 40, [w] { ApplyLightTheme(w); }, L"纯纯日光",
                                    FieldStyle());
    gThemeNightButton.DefineAndDraw(L"Button2", w, dc, 280, 180, 140, 40, [w] { ApplyNightTheme(w); }, L"澄空之夜",
                                    FieldStyle());
    gThemeCustomButton.DefineAndDraw(L"Button2", w, dc, 440, 180, 140, 40, [w] { ApplyCustomTheme(w); },
                                     L"属于你的色彩~", FieldStyle());
    gThemeSeaButton.DefineAndDraw(L"Button2", w, dc, 120, 230, 140, 40, [w] { ApplySeaTheme(w); }, L"晴空海畔",
                                  FieldStyle());

    const double s = gDpiScale;
    DrawTextAlignedWithFont(dc, 130, t + 250, 40, 40, L"\xF024", static_cast<int>(25 * s),
                            L"Font Awesome 6 Free Regular", 1, text);
    DrawTextAlignedWithFont(dc, static_cast<int>(130 + 28 * s), t + 250, static_cast<int>(240 * s), 40,
                            L"正在使用 Font Awesome 6 !", static_cast<int>(18 * s), L"Segoe UI", 1, text);
}

int HandleMoreTabMouse() {
    // The first control that returns 0 ends the search, so the ones after it are not asked about
    // this mouse event.
    for (Kestrix::KestrixControl* control : {&gCommunityButton, &gSupportButton, &gThemeLightButton,
                                             &gThemeCustomButton, &gThemeSeaButton, &gThemeNightButton})
        if (control->HandleMouse() == 0) return 0;
    return -1;
}

void RegisterThemeTab() {
    RegisterTab(5, PaintMoreTab, [](HWND, LPARAM) { return HandleMoreTabMouse(); });
}
