/*
 * Passes the notice to the message pop-up with no owner.
 */
#include "widgets/slots/widget_notice.h"

#include "ui/windows/message_popup.h"

void ShowWidgetNotice(int x, int y, const wchar_t* text) { ShowMessagePopup(nullptr, x, y, text); }
