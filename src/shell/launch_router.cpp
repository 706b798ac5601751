/*
 * Decides what a launch string does and starts it: inner commands go to gLaunchHandlers or to
 * functions of other modules, the remaining strings to the shell. RunLaunchCommand tries the
 * independent commands first, several of which can run for one string, then the exclusive group,
 * then the extension, emitter, hover and document commands. Many tests look for their text
 * anywhere in the string, so their order decides which command wins. ConnectLaunchRouter sends
 * component targets down the same path.
 */
#include "shell/launch_router.h"

#include <list>
#include <utility>

#include "markup/component_window.h"
#include "shell/extension_program.h"
#include "shell/launch_command.h"
#include "shell/main_window.h"
#include "shell/shell_open.h"
#include "ui/controls/click_model.h"
#include "ui/messages.h"
#include "ui/util/data_paths.h"
#include "ui/util/hooks.h"
#include "ui/util/text_util.h"
#include "ui/windows/page_transitions.h"
#include "widgets/notes/note_window.h"
#include "widgets/placement/placement_overlay.h"

LaunchHandlers gLaunchHandlers;

namespace {

using pv::LaunchArgument;
using pv::LaunchBeginsWith;
using pv::LaunchContains;

constexpr wchar_t kBedScreen[] = L"Pavolet.MC.BedUI";
constexpr wchar_t kGameBedScreen[] = L"Pavolet.MC.GameBedUI";
constexpr wchar_t kMainChest[] = L"Pavolet.MC.ChestUI";
// This text is also part of kMainChest, so the main chest has to be tested first.
constexpr wchar_t kNamedChest[] = L"Pavolet.MC.Chest";
constexpr wchar_t kFocusSpace[] = L"Pavolet.OpenSpace";
constexpr wchar_t kPassword[] = L"Pavolet.Password";
constexpr wchar_t kWallpaperAnimated[] = L"Pavolet.setwp.n:";
constexpr wchar_t kWallpaperInstant[] = L"Pavolet.setwp:";
constexpr wchar_t kPanel[] = L"Pavolet.panel:";
constexpr wchar_t kAction[] = L"Pavolet.action:";
constexpr wchar_t kHotbarOnTop[] = L"Pavolet.Inner.Fallback:Event_MCHb";
constexpr wchar_t kScoreboardOnTop[] = L"Pavolet.Inner.Fallback:Event_MCBr";
constexpr wchar_t kShutdownNotes[] = L"Pavolet.Inner.Test:ShutdownCom";
constexpr wchar_t kCraftingTable[] = L"Pavolet.MC.CraftingTable";
constexpr wchar_t kEmitter[] = L"Pavolet.emitter:";
constexpr wchar_t kHover[] = L"Pavolet.dohover:";
constexpr wchar_t kHoverGlint[] = L"enchantment";
constexpr wchar_t kComponentDocument[] = L".kxs";
constexpr wchar_t kInternal[] = L"Pavolet.";
constexpr wchar_t kAppData[] = L"%Appdata%";

constexpr wchar_t kMinecraftPanel[] = L"MCThemed";
constexpr wchar_t kPaperNotePanel[] = L"StickyNote";
constexpr wchar_t kNewStickyNote[] = L"NewStickyNote";

// Page names switched to by "Pavolet.panel:". The page transitions tell pages apart by
// pointer, so each switch keeps a fresh copy for the rest of the run.
std::list<std::wstring> gSwitchedPageNames;

// The painter is passed on rather than called here, so the test for an empty hook is made by hand
// instead of through CallHook.
void ShowMask(const char* name, MaskPaintFunction painter) {
    if (painter)
        ShowScreenMask(painter);
    else
        pv::ReportEmptyHook(name);
}

// Several of these can apply to one string. True when the main chest ended the run.
bool RunIndependentCommands(const wchar_t* command) {
    const LaunchHandlers& h = gLaunchHandlers;
    if (LaunchContains(command, kBedScreen)) ShowMask("bedScreenPainter", h.bedScreenPainter);
    if (LaunchContains(command, kGameBedScreen)) ShowMask("gameBedScreenPainter", h.gameBedScreenPainter);
    if (LaunchContains(command, kMainChest)) {
        pv::CallHook("openMainChest", h.openMainChest);
        return true;
    }
    if (LaunchContains(command, kNamedChest)) {
        // ChestNameOf wants the command at the very start and with its colon. A string that merely
        // contains the text opens no chest and goes on to the later tests.
        if (auto name = pv::ChestNameOf(command)) pv::CallHook("openNamedChest", h.openNamedChest, name->c_str());
    }
    if (LaunchContains(command, kFocusSpace)) pv::CallHook("openFocusSpace", h.openFocusSpace);
    if (LaunchContains(command, kPassword)) pv::CallHook("runPasswordWindow", h.runPasswordWindow);
    return false;
}

void ChangeWallpaperAnimated(const wchar_t* command) {
    const LaunchHandlers& h = gLaunchHandlers;
    // While a change is running, a new request is dropped, not queued.
    if (pv::CallHook("wallpaperChangeRunning", h.wallpaperChangeRunning)) return;
    if (auto picture = LaunchArgument(command, kWallpaperAnimated))
        pv::CallHook("startWallpaperChange", h.startWallpaperChange, picture->c_str());
}

void ChangeWallpaperInstant(const wchar_t* command) {
    auto picture = LaunchArgument(command, kWallpaperInstant);
    if (!picture) return;
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, picture->data(), SPIF_SENDWININICHANGE);
    // Posted, so the command does not wait for the backdrop. The test is needed because
    // PostMessageW with a null window posts to the calling thread's own queue.
    if (gMainWindow) PostMessageW(gMainWindow, pv::kMsgRefreshBackdrop, 0, 0);
}

void SwitchToPage(const std::wstring& name, HWND caller) {
    // A list never moves its elements when it grows, so the pointers given to SwitchPage earlier
    // stay valid. A vector could move short names and break them.
    gSwitchedPageNames.push_back(name);
    pv::SwitchPage(gSwitchedPageNames.back().c_str());
    // InvalidateRect with a null window would redraw every window, hence this test and the one for
    // the caller below.
    if (gMainWindow) InvalidateRect(gMainWindow, nullptr, TRUE);
    gPageDirty = 1;
    if (caller) InvalidateRect(caller, nullptr, FALSE);
}

// The names are compared whole once the prefix is gone: "Pavolet.panel:StickyNote" shows the paper
// note menu, while "Pavolet.panel:Init" switches to the page "Init".
void OpenPanel(const wchar_t* command, HWND caller) {
    auto name = LaunchArgument(command, kPanel);
    if (!name) return;
    if (*name == kMinecraftPanel)
        pv::CallHook("showMinecraftWidgetList", gLaunchHandlers.showMinecraftWidgetList);
    else if (*name == kPaperNotePanel)
        pv::CallHook("showPaperNoteMenu", gLaunchHandlers.showPaperNoteMenu);
    else
        SwitchToPage(*name, caller);
}

void RunAction(const wchar_t* command) {
    auto action = LaunchArgument(command, kAction);
    if (!action || *action != kNewStickyNote) return;
    // Comes before the overlay, so at the limit the user is not asked to place a note that cannot
    // be made.
    if (RefuseNewStickyNoteAtLimit()) return;
    OpenPlacementOverlay(gPlacementDescriptor, L"PAPER1", L"NULL", L"NULL");
}

// The one command of the exclusive group that applies, if any; true when one ran.
bool RunExclusiveCommand(const wchar_t* command, HWND caller) {
    // The first match wins, so a string naming two of these commands runs the one tested earlier.
    // True means matched, not succeeded: an unknown action or an overlong argument also ends the
    // routing here.
    const LaunchHandlers& h = gLaunchHandlers;
    if (LaunchContains(command, kWallpaperAnimated)) {
        ChangeWallpaperAnimated(command);
    } else if (LaunchContains(command, kWallpaperInstant)) {
        ChangeWallpaperInstant(command);
    } else if (LaunchContains(command, kPanel)) {
        OpenPanel(command, caller);
    } else if (LaunchContains(command, kAction)) {
        RunAction(command);
    } else if (LaunchContains(command, kHotbarOnTop)) {
        pv::CallHook("showHotbarOnTop", h.showHotbarOnTop);
    } else if (LaunchContains(command, kScoreboardOnTop)) {
        pv::CallHook("showScoreboardOnTop", h.showScoreboardOnTop);
    } else if (LaunchContains(command, kShutdownNotes)) {
        ShutDownStickyNotes();
    } else {
        return false;
    }
    return true;
}

void OpenEmitterAtCursor(const wchar_t* command, HWND caller) {
    auto kind = LaunchArgument(command, kEmitter);
    if (!kind) return;
    // If the rectangle cannot be read, it stays zero. The height is then 0 and the box 60 by 60,
    // with its corner 30 left of and above the cursor.
    RECT window{};
    GetWindowRect(caller, &window);
    const POINT cursor = CursorOnScreen();
    const pv::EmitterBox box = pv::EmitterBoxFor(cursor.x, cursor.y, window.bottom - window.top);
    pv::CallHook("openEmitter", gLaunchHandlers.openEmitter, box.x, box.y, box.width, box.height, kind->c_str());
}

void StartHover(const wchar_t* command, HWND caller) {
    // Only a sticky note's timers end the look again; another window would keep them.
    if (!caller || StickyNoteSlotOf(caller) == 0) return;
    // Setting a timer that already runs under the same id restarts it, so repeated hovers do not
    // pile up timers.
    SetTimer(caller, kNoteTimerFadeIn, 5, nullptr);
    if (LaunchContains(command, kHoverGlint)) SetTimer(caller, kNoteTimerGlint, 10, nullptr);
}

// The whole string is passed on as the document, with no prefix taken off.
int OpenDocumentAtCursor(const wchar_t* command) {
    const POINT cursor = CursorOnScreen();
    return OpenComponentWindow(cursor.x, cursor.y, command);
}

int OpenWithShell(LaunchRequest& request) {
    if (LaunchContains(request.command, kAppData)) {
        std::wstring expanded = request.command;
        ReplaceAll(expanded, kAppData, gDataPaths.appDataRoot);
        // The request keeps the expanded text because its command points into it; a local string
        // would leave that pointer dangling after the return. The pointer is taken after the move,
        // since moving a short string changes its address.
        request.expanded = std::move(expanded);
        request.command = request.expanded.c_str();
    }
    if (!gShellOpen) return 0;
    return static_cast<int>(gShellOpen(request.hwnd, L"open", request.command, nullptr, SW_SHOW));
}

}  // namespace

// Returns 0 for an empty string and for the inner commands. Only opening a document or going
// through the shell passes on a result of its own.
int RunLaunchCommand(LaunchRequest& request) {
    const wchar_t* command = request.command;
    if (pv::IsEmptyLaunch(command)) return 0;

    if (RunIndependentCommands(command)) return 0;
    if (RunExclusiveCommand(command, request.hwnd)) return 0;

    // When the extension answers GoOn, the string runs on through the tests below. A plain
    // crafting table command then ends at the test for kInternal.
    if (LaunchBeginsWith(command, kCraftingTable) &&
        RunExtensionProgram(request.hwnd) == ExtensionOutcome::Finished)
        return 0;
    if (LaunchContains(command, kEmitter)) {
        OpenEmitterAtCursor(command, request.hwnd);
        return 0;
    }
    if (LaunchContains(command, kHover)) {
        StartHover(command, request.hwnd);
        return 0;
    }
    if (LaunchContains(command, kComponentDocument)) return OpenDocumentAtCursor(command);
    // Stops the program's own commands that matched nothing above, so that they are not given to
    // the shell as something to open.
    if (LaunchBeginsWith(command, kInternal)) return 0;
    return OpenWithShell(request);
}

void ConnectLaunchRouter() {
    gOpenComponentTarget = [](HWND owner, const std::wstring& target) {
        // The request borrows the text of target, which outlives the call. The result is dropped.
        LaunchRequest request{target.c_str(), owner};
        RunLaunchCommand(request);
    };
}
