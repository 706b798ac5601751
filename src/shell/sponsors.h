#pragma once

// The sponsor lists fetched from the web service: the month's top sponsors for the home
// tab's thanks banner and, for the contributors panel, every sponsor.

#include <windows.h>

#include <string>

// Read and written on the UI thread only: the fetch threads build their text aside and
// post it to the main window (kMsgWebTextReady), which swaps it in.
extern std::wstring gSponsorText;      // the thanks banner's text
extern std::wstring gAllSponsorsText;  // every sponsor, one a line

inline constexpr wchar_t kMonthlySponsorsPath[] = L"/sponsors/month_top?use_kxs=true";
inline constexpr wchar_t kAllSponsorsPath[] = L"/sponsors/all";

enum class WebText : WPARAM { MonthlySponsors = 0, AllSponsors = 1 };

// Fetches the monthly list and posts the banner's text to `target`; returns 0.
DWORD FetchMonthlySponsors(HWND target);
// Thread procedures; the parameter is the window the finished text is posted to.
DWORD WINAPI SponsorsThreadProc(LPVOID target);
DWORD WINAPI FetchAllSponsorsThread(LPVOID target);

// Starts a thread and closes its handle at once; false when it could not start.
bool StartDetachedThread(LPTHREAD_START_ROUTINE procedure, void* parameter);

// kMsgWebTextReady: takes the posted text into its global and repaints what shows it.
LRESULT TakePostedWebText(WPARAM which, LPARAM text);
