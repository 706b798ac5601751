/*
 * Fetches the sponsor lists on worker threads and hands the results to the UI thread. Each fetch
 * builds its text in a heap string and posts the pointer to the target window; TakePostedWebText
 * moves it into the matching global and refreshes the display. The globals therefore need no lock.
 */
#include "shell/sponsors.h"

#include <memory>

#include "shell/pages/creators_panel.h"
#include "shell/sponsor_text.h"
#include "shell/web_hosts.h"
#include "shell/web_loader.h"
#include "ui/app_window.h"
#include "ui/messages.h"
#include "ui/windows/page_transitions.h"

std::wstring gSponsorText = kSponsorsLoadingText;
std::wstring gAllSponsorsText;

namespace {

void PostText(HWND target, WebText which, std::wstring text) {
    auto owned = std::make_unique<std::wstring>(std::move(text));
    // Ownership passes to the message only when posting succeeds; with no window or a failed post,
    // the unique_ptr frees the text here.
    if (target && PostMessageW(target, pv::kMsgWebTextReady, static_cast<WPARAM>(which),
                               reinterpret_cast<LPARAM>(owned.get())))
        owned.release();
}

}  // namespace

DWORD FetchMonthlySponsors(HWND target) {
    PostText(target, WebText::MonthlySponsors, MonthlySponsorsBannerText(LoadWebPage(pv::ApiAddress(kMonthlySponsorsPath))));
    return 0;
}

DWORD WINAPI SponsorsThreadProc(LPVOID target) { return FetchMonthlySponsors(static_cast<HWND>(target)); }

DWORD WINAPI FetchAllSponsorsThread(LPVOID target) {
    const std::wstring reply = LoadWebPage(pv::ApiAddress(kAllSponsorsPath));
    PostText(static_cast<HWND>(target), WebText::AllSponsors, ExtractSponsorsArray(reply));
    return 0;
}

bool StartDetachedThread(LPTHREAD_START_ROUTINE procedure, void* parameter) {
    HANDLE thread = CreateThread(nullptr, 0, procedure, parameter, 0, nullptr);
    if (!thread) return false;
    // Closing the handle does not stop the thread; it only gives up the means to wait for it.
    CloseHandle(thread);
    return true;
}

LRESULT TakePostedWebText(WPARAM which, LPARAM text) {
    // Takes back the ownership PostText released, so the string is freed on every return.
    std::unique_ptr<std::wstring> posted(reinterpret_cast<std::wstring*>(text));
    if (!posted) return 0;
    if (static_cast<WebText>(which) == WebText::AllSponsors) {
        gAllSponsorsText = std::move(*posted);
        RefreshCreatorsPanel();  // a closed panel is not touched
        return 0;
    }
    gSponsorText = std::move(*posted);
    gPageDirty = 1;
    if (gMainWindow) InvalidateRect(gMainWindow, nullptr, FALSE);
    return 0;
}
