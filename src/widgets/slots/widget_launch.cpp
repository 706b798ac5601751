/*
 * Sends a launch string with ".lnk" anywhere in it to explorer.exe as one quoted argument, and any
 * other string to RunLaunchCommand together with the widget.
 */
#include "widgets/slots/widget_launch.h"

#include "shell/launch_router.h"
#include "shell/shell_open.h"

void RunWidgetLaunch(HWND widget, const std::wstring& launch) {
    if (launch.find(L".lnk") != std::wstring::npos) {
        if (launch.find(L'"') != std::wstring::npos || !gShellOpen) return;
        const std::wstring argument = L"\"" + launch + L"\"";
        gShellOpen(widget, L"open", L"explorer.exe", argument.c_str(), SW_SHOW);
        return;
    }
    LaunchRequest request{launch.c_str(), widget};
    RunLaunchCommand(request);
}
