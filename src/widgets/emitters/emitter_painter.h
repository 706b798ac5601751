#pragma once

// The emitter's frames: pixel-art hearts, grey hearts, bubbles and squares on black,
// which the window's colour key makes see-through.

#include <windows.h>

#include "widgets/emitters/emitter_step.h"

// One frame of the record's kind and size into hdc, width x height; black where nothing is.
void DrawEmitterFrame(HDC hdc, int width, int height, const EmitterParticleRecord& record);
// A particle 7u across with its top-left corner at (x, y).
void DrawHeartParticle(HDC hdc, float x, float u, float y);
void DrawNoLoveParticle(HDC hdc, float x, float u, float y);
void DrawBubbleParticle(HDC hdc, float x, float u, float y);
