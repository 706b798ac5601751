/*
 * Picks one object of a parsed script by the note's click counter and applies its members to the
 * note and its window. RunStickyNoteClickScriptFile loads the text and passes it to
 * RunStickyNoteClickScript, which finds the object and resets the counter after the last one. The
 * counter must be raised before either is called, since positions start at 1.
 */
#include "widgets/notes/click_script.h"

#include <any>
#include <string>

#include "markup/component_renderer.h"
#include "markup/kxs_document.h"
#include "shell/launch_router.h"
#include "ui/util/text_util.h"
#include "widgets/notes/note_window.h"

namespace {

constexpr std::size_t kTextCapacity = 260;  // the buffer a script's text is copied into
constexpr COLORREF kScriptColourKey = RGB(0, 0, 1);

void RunEvent(std::wstring command, HWND window) {
    ReplaceAll(command, L"%20", L" ");
    LaunchRequest request{command.c_str(), window};
    RunLaunchCommand(request);
}

// One place is kept for the terminator, so a text of 300 characters is cut to 259.
void SetText(StickyNoteRecord& note, const std::wstring& text, HWND window) {
    note.txt = text.substr(0, kTextCapacity - 1);
    InvalidateRect(window, nullptr, TRUE);
}

void SetAlpha(StickyNoteRecord& note, int alpha, HWND window) {
    // Windows lets mouse messages through a layered window of alpha 0, so the note could no longer
    // be clicked.
    if (alpha == 0) alpha = 1;
    note.alpha = alpha;
    SetLayeredWindowAttributes(window, kScriptColourKey, static_cast<BYTE>(alpha), LWA_COLORKEY | LWA_ALPHA);
}

// Members take effect in the order they are iterated; an unknown name or a value of the wrong type
// is skipped.
void RunClick(const kxs::parser::basic_object<wchar_t>& click, StickyNoteRecord& note, HWND window) {
    for (const auto& member : click) {
        std::wstring text;
        int value = 0;
        if (member.first == L"Event" && TryGetEntry(member, text)) {
            RunEvent(text, window);
        } else if (member.first == L"SetText" && TryGetEntry(member, text)) {
            SetText(note, text, window);
        } else if (member.first == L"SetAlpha" && TryGetEntry(member, value)) {
            SetAlpha(note, value, window);
        }
    }
}

}  // namespace

void RunStickyNoteClickScript(KxsStringDocument& document, StickyNoteRecord& note, HWND window) {
    document.Parse();
    const int count = static_cast<int>(document.names.size());
    const int turn = note.clickCounter;
    int position = 0;
    for (const auto& [name, object] : document) {
        ++position;
        OutputDebugStringW((L"IterPos:" + std::to_wstring(position) + L"\n").c_str());
        OutputDebugStringW((L"ClickNum:" + std::to_wstring(turn) + L"\n").c_str());
        if (position != turn) continue;
        if (name == L"Click") RunClick(object, note, window);
        // An object with another name does nothing but still uses up its turn.
        break;
    }
    // With three objects, the click at counter 3 runs the third and leaves 0, so the next raise
    // starts at the first. An empty document also resets it.
    if (count <= note.clickCounter) note.clickCounter = 0;
}

// Reads the file on each call, so an edited script takes effect at the next click.
void RunStickyNoteClickScriptFile(StickyNoteRecord& note, HWND window) {
    const std::wstring text = ReadUtf8TextFile(note.StatusDescription.c_str());
    KxsStringDocument document(text.c_str());
    RunStickyNoteClickScript(document, note, window);
}
