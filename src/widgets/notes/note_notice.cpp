/*
 * Hands a note's notice to the message popup at the given point.
 */
#include "widgets/notes/note_notice.h"

#include "ui/windows/message_popup.h"

void ShowStickyNoteNotice(int x, int y, const wchar_t* text) { ShowMessagePopup(nullptr, x, y, text); }
