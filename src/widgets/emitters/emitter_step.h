#pragma once

// The emitter's animation: its record and one step of timer 1. No window needed.

#include <optional>
#include <string>

// The state of one emitter window; the window owns its record.
struct EmitterParticleRecord {
    int slot = 0;        // the emitter's number, for the debug output
    int progress = 0;    // 0..200: growth to 100, then fade or shrink
    int size = 0;        // particle size derived from progress
    std::wstring kind = L"TEST";  // at most 259 characters
    bool ready = false;  // first-time set-up done; painting waits for it
};

enum class EmitterKind { kLove, kNoLove, kBubbles, kExpress, kTest, kOther };

// Kinds are told apart by their first 10 characters.
EmitterKind EmitterKindOf(const std::wstring& kind);

struct EmitterStep {
    bool repaint = false;
    std::optional<unsigned char> alpha;  // the window's new constant alpha
    bool finished = false;               // kill the timer and destroy the window
};

// One tick: growth while progress is below 100, then a fade (Love, Express, Bubbles) or a
// shrink (every other kind); finished once progress has gone 100 past the growth.
EmitterStep StepEmitter(EmitterParticleRecord& record);
