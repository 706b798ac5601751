/*
 * Builds the sponsor card, draws its preview and sizes the gallery previews. AddSponsorCard makes
 * the one card on first use, then places, draws and registers it in the container it is given. The
 * card's entries act on gMainWindow later, when chosen: one runs launch commands, the other clears
 * gRandomSlot and asks for a repaint.
 */
#include "shell/pages/sponsor_card.h"

#include <algorithm>
#include <string>

#include "shell/launch_router.h"
#include "shell/main_window.h"
#include "shell/pages/gallery_drawing.h"
#include "shell/settings.h"
#include "shell/web_hosts.h"
#include "ui/drawing/blur.h"
#include "ui/drawing/gdi_text.h"
#include "ui/drawing/palette.h"
#include "ui/windows/page_transitions.h"

CubeGrid* gSponsorCard = nullptr;

namespace {

const wchar_t kSponsorDescription[] =
    L"这里不会强制收费,\n是为了让所有人都能\n拥有自己想要的东西.\n若有能力的话,\n可以支持这里的创作,\n咱会带来更好的体验~";
const wchar_t kDonationEntry[] = L"去捐助页面支持一下";

int RunAsMainWindow(const wchar_t* command) {
    LaunchRequest request;
    request.command = command;
    request.hwnd = gMainWindow;
    return RunLaunchCommand(request);
}

ListPanelDescriptor SponsorItems() {
    ListPanelDescriptor items;
    items.itemTexts[1] = kDonationEntry;
    items.itemCallbacks[1] = [] {
        RunAsMainWindow(L"Pavolet.emitter:Love");
        // Asked for on the first click and kept for later ones.
        static const std::wstring donation = pv::SupportPageAddress();
        RunAsMainWindow(donation.c_str());
        return 0;
    };
    items.itemTexts[2] = L"隐藏当前格";
    items.itemCallbacks[2] = [] {
        gRandomSlot = 0;
        gPageDirty = 1;
        InvalidateRect(gMainWindow, nullptr, FALSE);
        return 0;
    };
    return items;
}

}  // namespace

void AddSponsorCard(HWND, KestrixControlContainer& container) {
    // The container is given this raw pointer, so the card must not be deleted while a container
    // refers to it.
    if (!gSponsorCard) gSponsorCard = new CubeGrid(PaintSponsorPreview, L"支持创作", kSponsorDescription, SponsorItems());
    container.PlaceInGrid(gSponsorCard);
    gSponsorCard->AttachAndDraw(container.window, container.dc, nullptr);
    container.controlRefs.push_back(gSponsorCard);
}

int GalleryPreviewSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    // A width of 800 gives 176 and 901 gives 250.
    return width > 900 ? 250 : std::min(240, static_cast<int>(0.22 * width));
}

void PaintSponsorPreview(HWND window, HDC dc) {
    const COLORREF base = RGB(241, 188, 218);
    FillSolidRect(dc, 0, 0, 240, 240, base);
    const int s = GalleryPreviewSize(window);
    const int c = s / 2;
    // Half the side, capped: a side of 250 gives 90 for the letters and 60 for the heart, a side
    // of 100 gives 50 for both.
    const int big = std::min(c, 90), heart = std::min(c, 60);
    auto texts = [&](COLORREF colour) {
        DrawTextAlignedWithFont(dc, 20, -30, s + 20, s, L"LO", big, L"Segoe UI Bold", 2, colour);
        DrawTextAlignedWithFont(dc, 0, -10, s + 20, s, L"        \x2764", heart, L"Segoe UI Bold", 2, colour);
        DrawTextAlignedWithFont(dc, 20, big - 45, s + 20, s, L"  VE!", big, L"Segoe UI Bold", 2, colour);
    };
    texts(DeriveHoverColour(base));
    // The blur must fall between the two passes: it turns the first into a soft glow, and the
    // second stays sharp on top.
    BlurDcArea(dc, 2, 4, false, 0, 0, s - 10, s);
    texts(0xF4F4F4);
}
