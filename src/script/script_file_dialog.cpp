/*
 * Lets the user pick a script in the open dialog, runs it, and shows the error text in the tip
 * panel if the run fails.
 */
#include "script/script_file_dialog.h"

#include <windows.h>

#include <memory>
#include <string>

#include "script/script_hooks.h"
#include "script/script_runtime.h"
#include "shell/main_window.h"
#include "ui/util/codepage.h"
#include "ui/windows/file_dialogs.h"

namespace {

constexpr wchar_t kFilterTitle[] = L"js扩展 (*.js)";
constexpr wchar_t kTipTitle[] = L"扩展";

}  // namespace

void RunScriptFromFileDialog() {
    char* chosen = nullptr;
    // The dialog belongs to the main window: the menu closes as the dialog takes the focus.
    const std::string filter = pv::WideToCp936(kFilterTitle);
    // A zero result returns before ownership is taken; after it, the buffer is freed on each way
    // out.
    if (ShowOpenFileDialogA(&chosen, gMainWindow, filter.c_str()) == 0) return;
    const std::unique_ptr<char[]> owned(chosen);
    const std::string path = chosen;
    // A network path such as \\server\a.js has no ":\" and is dropped without a message.
    if (path.find(":\\") == std::string::npos || path.find(".js") == std::string::npos) return;
    const ScriptRunResult run = RunScriptFile(path);
    if (!run.ok && gScriptHostHooks.showTipPanel)
        gScriptHostHooks.showTipPanel(gMainWindow, kTipTitle, pv::KeepText(run.error));
}
