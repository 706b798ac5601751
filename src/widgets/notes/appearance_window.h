#pragma once

// The appearance window ("外观") of a note: the desktop under it magnified with its
// outline, the opacity slider, the text colour and the zoom.

#include <windows.h>
#include <d2d1.h>

#include <memory>

#include "ui/controls/tarnel_panel.h"
#include "widgets/notes/cut_editor.h"

inline constexpr wchar_t kAppearanceTitle[] = L"外观";
inline constexpr wchar_t kAppearanceClass[] = L"Pavolet.tarnel.Normal.Class";

extern Kestrix::tarnel::D2DKestrixPanel* gAppearancePanel;
extern std::shared_ptr<Components::StickyNotes::CutEditor::TarnelSliderTest> gCutEditorSlider;
extern int gCutEditorZoom;                // 2 or 4
extern HWND gAppearanceTargetNote;
extern COLORREF gLastChosenNoteColour;    // the colour last accepted in the dialog, for any note
extern HWND gAppearanceWindow;            // the open window, or null

void OpenAppearanceWindow(HWND note);
LRESULT CALLBACK AppearanceWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PaintAppearancePanel(HWND hwnd, ID2D1RenderTarget* target);

void ToggleCutEditorZoom();
void AppearanceSetOpacity();
void AppearanceChooseColour();

// Fills the notes' "外观" hook.
void ConnectAppearanceWindow();
