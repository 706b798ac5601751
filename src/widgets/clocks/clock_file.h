#pragma once

// "Pavolet_Clocks.kxs" in the Components folder, in the widgets' slot envelope. No
// window needed.

#include <string>

#include "widgets/clocks/clock_record.h"

std::wstring ClocksFilePath();
std::string ClocksFilePathA();  // code page 936, for the narrow reader
bool ClocksFileExists();

// Reads one slot into gClocks: pv::kSlotInUse, pv::kSlotFree (the record is left as it
// was) or pv::kSlotFileMissing. A stored black reads as white; sizes and alphas are
// brought into what the menu allows.
int LoadClock(int slot);
void ReadUnreadClocks();

std::wstring FormatClocksText();
// Rewrites the whole file, reading unread slots first; on failure shows the notice and
// returns false (the records stay in memory for the next save).
bool SaveClocks();
