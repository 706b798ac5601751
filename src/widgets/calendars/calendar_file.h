#pragma once

// "Pavolet_Calendars.kxs" in the Components folder, in the widgets' slot envelope.
// No window needed.

#include <string>

#include "widgets/calendars/calendar_record.h"

std::wstring CalendarsFilePath();
std::string CalendarsFilePathA();  // code page 936, for the narrow reader
bool CalendarsFileExists();

// Reads one slot into gCalendars: pv::kSlotInUse, pv::kSlotFree (the record is left as
// it was) or pv::kSlotFileMissing. Values out of range are brought into range.
int LoadCalendar(int slot);
void ReadUnreadCalendars();

// The whole file text, wide with '\n' line ends, from slots 1 to 31.
std::wstring FormatCalendarsText();
// Rewrites the whole file, reading unread slots first; on failure shows the notice
// and returns false (the records stay in memory for the next save).
bool SaveCalendars();
