#pragma once

#include <windows.h>

#include "ui/drawing/backdrop_snapshot.h"

extern int gBackdropRebuilds;  // snapshots taken in this run

// Rebuilds gBackdropDc from the desktop and asks the sticky notes to repaint.
void RebuildBackdrop(HWND mainWindow);
// Rebuilds (through message 4084) only when the desktop picture changed since the last
// snapshot; true when it did.
bool RefreshBackdropIfChanged(HWND mainWindow);
// The main window's timer 12 runs while a window shows the backdrop: it starts when the
// first viewer comes (which gets a fresh snapshot if the picture changed meanwhile).
void KeepBackdropForViewers(HWND mainWindow);
// A tick of timer 12: stops it when no viewer is left, else refreshes for a seen one.
void OnBackdropTimer(HWND mainWindow);
