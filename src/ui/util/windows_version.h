#pragma once

// Set at start-up on Windows 7 and older (6.1 and below): widgets stay top-level.
extern unsigned char gLegacyWindows;

bool IsLegacyWindows();
