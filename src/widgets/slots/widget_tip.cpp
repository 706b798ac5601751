/*
 * Hands the created-widget title, with an empty text, to gWidgetTipShower if one is set and
 * otherwise to ShowTipPanel.
 */
#include "widgets/slots/widget_tip.h"

#include "shell/pages/tip_panel.h"
#include "ui/app_window.h"
#include "widgets/slots/widget_notice.h"

std::function<void(HWND focus, const wchar_t* title, const wchar_t* text)> gWidgetTipShower;

void ShowWidgetCreatedTip() {
    if (gWidgetTipShower) gWidgetTipShower(gMainWindow, kWidgetCreatedTitle, L"");
    else ShowTipPanel(gMainWindow, kWidgetCreatedTitle, L"");
}
