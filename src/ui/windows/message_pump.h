#pragma once

// Waits `milliseconds` while still dispatching the calling thread's messages.
// A WM_QUIT ends the wait at once and is posted again for the message loop.
void PumpMessagesFor(unsigned milliseconds);
