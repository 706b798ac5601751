#pragma once

// Click scripts: a file of "Click" objects, one run per click, in turn.

#include <windows.h>

#include "widgets/notes/note_record.h"

class KxsStringDocument;

// Runs the object at the position of note.clickCounter (raised by the caller) when it is
// named "Click"; wraps the counter to 0 once it reaches the number of objects read.
void RunStickyNoteClickScript(KxsStringDocument& document, StickyNoteRecord& note, HWND window);
// The click action's step: counter + 1, then the script in StatusDescription (UTF-8).
void RunStickyNoteClickScriptFile(StickyNoteRecord& note, HWND window);
