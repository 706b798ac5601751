/*
 * Moves an emitter's animation on by one tick. The caller's record carries progress and kind in
 * and the new progress and size out, while the returned step tells the window what to do. Progress
 * grows to 100, then the kind picks a fade through alpha or a shrink through size.
 */
#include "widgets/emitters/emitter_step.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr std::size_t kKindCompared = 10;

// Ease in and out over t in 0..2, 0 to 200.
double EaseInOut(double t) { return t < 1 ? 100 * t * t * t : 100 * (std::pow(t - 2, 3) + 2); }

bool IsKind(const std::wstring& kind, const wchar_t* name) {
    return std::wcsncmp(kind.c_str(), name, kKindCompared) == 0;
}

}  // namespace

EmitterKind EmitterKindOf(const std::wstring& kind) {
    if (IsKind(kind, L"Love")) return EmitterKind::kLove;
    if (IsKind(kind, L"NoLove")) return EmitterKind::kNoLove;
    if (IsKind(kind, L"Bubbles")) return EmitterKind::kBubbles;
    if (IsKind(kind, L"Express")) return EmitterKind::kExpress;
    if (IsKind(kind, L"TEST")) return EmitterKind::kTest;
    return EmitterKind::kOther;
}

EmitterStep StepEmitter(EmitterParticleRecord& record) {
    EmitterStep step;
    int& p = record.progress;
    if (p < 100) {
        ++p;
        record.size = static_cast<int>(EaseInOut((p + 10) / 50.0));
        step.repaint = true;
    }
    // Not an else: the tick that lifts progress to 100 also takes the first fade or shrink step.
    if (p >= 100) {
        const EmitterKind kind = EmitterKindOf(record.kind);
        if (kind == EmitterKind::kLove || kind == EmitterKind::kExpress || kind == EmitterKind::kBubbles) {
            p += 10;
            // The negative value wraps modulo 256: progress 110 gives 246, and the last step at
            // 200 gives 156.
            step.alpha = static_cast<unsigned char>(100 - p);
        } else {
            ++p;
            record.size = static_cast<int>(200 - EaseInOut((p - 100 + 10) / 50.0));
            step.repaint = true;
        }
    }
    if (p - 100 >= 100) step.finished = true;
    return step;
}
