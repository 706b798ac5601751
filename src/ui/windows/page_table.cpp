/*
 * Keeps one painter entry per page name and, on a paint, runs the entry that matches the current
 * page.
 */
#include "ui/windows/page_table.h"

#include <cwchar>
#include <vector>

namespace {

// Built on the first call, so a page may register even while other static objects are being
// initialised.
std::vector<PageEntry>& Pages() {
    static std::vector<PageEntry> pages;
    return pages;
}

}  // namespace

void RegisterPage(const PageEntry& entry) {
    for (PageEntry& page : Pages()) {
        if (wcscmp(page.name, entry.name) == 0) {
            page = entry;
            return;
        }
    }
    Pages().push_back(entry);
}

void PaintCurrentPage(HWND hwnd, HDC hdc) {
    for (const PageEntry& page : Pages()) {
        if (!pv::IsCurrentPage(page.name)) continue;
        if (page.ownPaint)
            page.painter(hwnd, hdc);
        else
            PaintPageWithTransition(hwnd, hdc, page.painter, page.transitionType, page.cacheMode);
        return;
    }
}
