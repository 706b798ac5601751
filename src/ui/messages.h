#pragma once

// Private window messages and the main window's timer ids, shared by every window.
namespace pv {

inline constexpr unsigned kMsgNotifyMainWindow = 4081;  // a secondary window looks for the main window
inline constexpr unsigned kMsgWindowCreated = 4082;     // first-time set-up of a descriptor-made window
inline constexpr unsigned kMsgExitApp = 4083;           // lParam 1: fade out and end the process
inline constexpr unsigned kMsgRefreshBackdrop = 4084;   // wParam 0: wallpaper snapshot, 1: colours
inline constexpr unsigned kMsgStickyNoteReload = 4084;  // posted to a note window: reload its settings
inline constexpr unsigned kMsgDestroyShadow = 4085;     // a drop-shadow window destroys itself
inline constexpr unsigned kMsgShowTipPanel = 4086;      // posted from other threads: wParam title, lParam text
inline constexpr unsigned kMsgWebTextReady = 4087;      // posted by a fetch thread: wParam which text, lParam the new one
inline constexpr unsigned kMsgShowMainWindow = 4095;    // sent by a second instance
inline constexpr unsigned kMsgTrayNotify = 1124;        // tray icon callback
inline constexpr unsigned kMsgMaskFadeClose = 1090;     // screen mask: fade out, then destroy
inline constexpr unsigned kMsgMaskClose = 1091;         // screen mask: destroy at once
inline constexpr unsigned kMsgChestClose = 65449;       // chest screen: close with its slide
inline constexpr unsigned kMsgHotbarReload = 202;       // hotbar: reload the inventory

// Timers of the main window.
inline constexpr unsigned kTimerRepaint = 10;           // 10 ms, a page animating
inline constexpr unsigned kTimerAnimate = 11;           // 10 ms, repaint while controls animate
inline constexpr unsigned kTimerBackdropRefresh = 12;   // 30 s, wallpaper snapshot
inline constexpr unsigned kTimerDesktopProbe = 14;      // 10 s, desktop icon-layer check
inline constexpr unsigned kTimerScriptFirst = 1002;     // script timers count up from here

// Tray icon and its menu.
inline constexpr unsigned kTrayIconId = 101;
inline constexpr unsigned kTrayCmdShow = 40001;
inline constexpr unsigned kTrayCmdExit = 40002;
inline constexpr unsigned kTrayCmdToggleIcon = 40003;

}  // namespace pv
