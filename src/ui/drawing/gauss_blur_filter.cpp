#include "ui/drawing/gauss_blur_filter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PV_BLUR_AVX2 1
#endif

// How the passes stay exact yet fast. Every output byte is defined as the truncation of
// a sum of doubles taken tap by tap, offset -radius first. The inner loops sum instead
// with a two-level 16-bit integer copy of the kernel (k ~ (H + L / 2^lowBits) / 2^14),
// which is exact integer arithmetic; together with a bound on how far the copy and the
// double rounding can move the sum, that decides the truncated value of nearly every
// byte. Bytes whose sum lies too close to a whole number (flat runs and straight ramps
// do) are summed again the defined way, so the output is the same, byte for byte, as
// that of the tap-by-tap loop.
//
// Each pass works on planes of 16-bit taps (blue, green, red, or the one channel), with
// the green bump already applied: a padded copy of the row for the horizontal pass, a
// ring of rows for the vertical one, which each band fills from the horizontal pass.
//
// The double sums must round as the plain loop's do: no fused multiply-add (the build
// targets no FMA, the AVX2 code below asks for AVX2 alone and the AVX-512 code turns
// contraction off).
//
// With AVX-512, small kernels are summed in doubles outright: eight lanes a step make that
// cheaper than the integer sums plus the double sums smooth content leaves to do.

namespace Kestrix::Panel {

bool IFilter::ReportProgress(int percent, int extra) {
    return progressCallback ? progressCallback(this, userData, percent, extra) : false;
}

bool IFilter::Poll() { return pollCallback ? pollCallback(this) : false; }

namespace {

using Tap = std::int16_t;

constexpr int kHighBits = 14;
constexpr int kMaxTap = 255;

// Up to this radius, AVX-512 sums every output in doubles outright.
constexpr int kMaxDoubleRadius = 3;

std::atomic<int> gVectorLimit{static_cast<int>(GaussBlurVectors::kAvx512)};

GaussBlurVectors VectorsAvailable() {
#if defined(PV_BLUR_AVX2)
    // The processor's own answer, which includes whether the system saves the wide registers.
    static const GaussBlurVectors widest = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f")) return GaussBlurVectors::kAvx512;
        if (__builtin_cpu_supports("avx2")) return GaussBlurVectors::kAvx2;
        return GaussBlurVectors::kSse2;
    }();
    return widest;
#elif defined(__SSE2__)
    return GaussBlurVectors::kSse2;
#else
    return GaussBlurVectors::kPortable;
#endif
}

// A tap as the blur counts it: green (bump 1) one higher below 255.
inline int TapValue(std::uint8_t value, int bump) { return value + (bump & (value < kMaxTap)); }

// The kernel of one pass, with its integer copy and the sums of flat runs.
class PassKernel {
public:
    PassKernel(int radius, const double* kernel) : radius_(radius), k_(kernel) {
        uniform_.fill(-1);
        PrepareIntegerCopy();
        tapWeights_.resize(2 * std::size_t(radius_) + 1);
        for (int j = 0; j <= 2 * radius_; ++j) tapWeights_[j] = k_[j < radius_ ? radius_ - j : j - radius_];
    }

    int Radius() const { return radius_; }
    const double* Weights() const { return k_; }
    // The weight of each tap from offset -radius on.
    const double* TapWeights() const { return tapWeights_.data(); }
    bool HasIntegerCopy() const { return integer_; }
    int LowBits() const { return lowBits_; }
    int Margin() const { return margin_; }
    // Terms (2p, 2p + 1) of the integer copy as one 32-bit word: the high and low levels.
    std::int32_t PairHigh(int p) const { return pairHigh_[p]; }
    std::int32_t PairLow(int p) const { return pairLow_[p]; }

    // The output the defined way: the doubles summed tap by tap from offset -radius.
    int Sequential(const Tap* const* taps, std::size_t e) const {
        double sum = 0.0;
        for (int j = -radius_; j <= radius_; ++j) sum += k_[j < 0 ? -j : j] * taps[j + radius_][e];
        return static_cast<int>(sum);
    }

    // The defined output of a flat run of one tap value.
    int Uniform(int value) {
        if (uniform_[value] < 0) {
            double sum = 0.0;
            for (int j = -radius_; j <= radius_; ++j) sum += k_[j < 0 ? -j : j] * value;
            uniform_[value] = static_cast<std::int16_t>(static_cast<int>(sum));
        }
        return uniform_[value];
    }

    int Exact(const Tap* const* taps, std::size_t e) {
        const Tap first = taps[0][e];
        for (int j = 1; j <= 2 * radius_; ++j) {
            if (taps[j][e] != first) return Sequential(taps, e);
        }
        return Uniform(first);
    }

    // One byte through the integer copy, falling back to Exact.
    int Scalar(const Tap* const* taps, std::size_t e) {
        if (!integer_) return Exact(taps, e);
        const int centre = taps[radius_][e];
        std::int64_t high = std::int64_t(high_[0]) * centre;
        std::int64_t low = std::int64_t(low_[0]) * centre;
        for (int j = 1; j <= radius_; ++j) {
            const int pair = taps[radius_ - j][e] + taps[radius_ + j][e];
            high += std::int64_t(high_[j]) * pair;
            low += std::int64_t(low_[j]) * pair;
        }
        const std::int64_t sum = high * (std::int64_t(1) << lowBits_) + low;
        const std::int64_t below = (sum - margin_) >> (kHighBits + lowBits_);
        const std::int64_t above = (sum + margin_) >> (kHighBits + lowBits_);
        return below == above ? static_cast<int>(below) : Exact(taps, e);
    }

private:
    // Chooses the second level's scale and the margin that makes a decision safe.
    void PrepareIntegerCopy() {
        const int terms = radius_ + 1;
        if (radius_ < 1 || radius_ > (1 << 16)) return;
        std::vector<double> rest(terms);
        high_.assign(terms, 0);
        for (int j = 0; j < terms; ++j) {
            const double scaled = std::ldexp(k_[j], kHighBits);
            const double rounded = std::nearbyint(scaled);
            if (!(scaled >= 0.0 && rounded <= 32767.0)) return;
            high_[j] = static_cast<std::int16_t>(rounded);
            rest[j] = scaled - rounded;  // exact, within +-0.5
        }
        // How far the doubles summed tap by tap may lie from their exact sum.
        const double taps = 2.0 * radius_ + 1.0;
        const double unit = std::ldexp(1.0, -53);
        const double rounding = (taps + 1.0) * unit / (1.0 - (taps + 1.0) * unit) * kMaxTap * 1.01;
        for (int lowBits = 15; lowBits >= 1 && !integer_; --lowBits) {
            low_.assign(terms, 0);
            double error = 0.0;
            double lowReach = 0.0;
            for (int j = 0; j < terms; ++j) {
                const double low = std::nearbyint(std::ldexp(rest[j], lowBits));
                low_[j] = static_cast<std::int16_t>(low);
                const double copy = std::ldexp(high_[j] + std::ldexp(low, -lowBits), -kHighBits);
                const double count = j == 0 ? 1.0 : 2.0;
                error += std::fabs(k_[j] - copy) * count;
                lowReach += std::fabs(low) * count;
            }
            const double scale = std::ldexp(1.0, kHighBits + lowBits);
            const double margin = std::ceil((error * kMaxTap + rounding) * scale * (1.0 + 1e-9)) + 2.0;
            // The low sums and the margin must stay clear of int32 overflow, and a margin
            // of a quarter step would leave too much undecided to be worth it.
            if (lowReach * kMaxTap + margin < double(1 << 28) && margin < scale / 4) {
                lowBits_ = lowBits;
                margin_ = static_cast<int>(margin);
                integer_ = true;
            }
        }
        if (!integer_) return;
        const int pairs = (terms + 1) / 2;
        pairHigh_.assign(pairs, 0);
        pairLow_.assign(pairs, 0);
        const auto word = [](int first, int second) {
            return static_cast<std::int32_t>((static_cast<std::uint32_t>(second) << 16) |
                                             (static_cast<std::uint32_t>(first) & 0xFFFFu));
        };
        for (int p = 0; p < pairs; ++p) {
            const int j = 2 * p;
            pairHigh_[p] = word(high_[j], j + 1 < terms ? high_[j + 1] : 0);
            pairLow_[p] = word(low_[j], j + 1 < terms ? low_[j + 1] : 0);
        }
    }

    int radius_;
    const double* k_;
    bool integer_ = false;
    int lowBits_ = 0;
    int margin_ = 0;
    std::vector<std::int16_t> high_, low_;
    std::vector<std::int32_t> pairHigh_, pairLow_;
    std::array<std::int16_t, 256> uniform_;
    std::vector<double> tapWeights_;
};

#if defined(__SSE2__)

// Sixteen bytes from element e on through the integer copy, stored to out + e. Returns
// the lanes whose sums did not decide them.
unsigned Sse2Group16(const PassKernel& kernel, const Tap* const* taps, std::size_t e, std::uint8_t* out) {
    const int radius = kernel.Radius();
    const __m128i zero = _mm_setzero_si128();
    const auto load = [&](int tap, std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[tap] + at));
    };
    // The low sums start at -margin: the lower end of the range a sum may stand for.
    const __m128i start = _mm_set1_epi32(-kernel.Margin());
    __m128i h0 = zero, h1 = zero, h2 = zero, h3 = zero;
    __m128i l0 = start, l1 = start, l2 = start, l3 = start;
    const auto accumulate = [&](int pair, __m128i aLo, __m128i aHi, __m128i bLo, __m128i bHi) {
        const __m128i kh = _mm_set1_epi32(kernel.PairHigh(pair));
        const __m128i kl = _mm_set1_epi32(kernel.PairLow(pair));
        __m128i x = _mm_unpacklo_epi16(aLo, bLo);
        h0 = _mm_add_epi32(h0, _mm_madd_epi16(x, kh));
        l0 = _mm_add_epi32(l0, _mm_madd_epi16(x, kl));
        x = _mm_unpackhi_epi16(aLo, bLo);
        h1 = _mm_add_epi32(h1, _mm_madd_epi16(x, kh));
        l1 = _mm_add_epi32(l1, _mm_madd_epi16(x, kl));
        x = _mm_unpacklo_epi16(aHi, bHi);
        h2 = _mm_add_epi32(h2, _mm_madd_epi16(x, kh));
        l2 = _mm_add_epi32(l2, _mm_madd_epi16(x, kl));
        x = _mm_unpackhi_epi16(aHi, bHi);
        h3 = _mm_add_epi32(h3, _mm_madd_epi16(x, kh));
        l3 = _mm_add_epi32(l3, _mm_madd_epi16(x, kl));
    };
    // Term 0 is the centre tap, term j >= 1 the taps at -j and +j together.
    const auto term = [&](int j, __m128i& lo, __m128i& hi) {
        lo = _mm_add_epi16(load(radius - j, e), load(radius + j, e));
        hi = _mm_add_epi16(load(radius - j, e + 8), load(radius + j, e + 8));
    };
    {
        __m128i bLo, bHi;
        term(1, bLo, bHi);
        accumulate(0, load(radius, e), load(radius, e + 8), bLo, bHi);
    }
    int j = 2;
    for (; j + 1 <= radius; j += 2) {
        __m128i aLo, aHi, bLo, bHi;
        term(j, aLo, aHi);
        term(j + 1, bLo, bHi);
        accumulate(j / 2, aLo, aHi, bLo, bHi);
    }
    if (j == radius) {
        __m128i aLo, aHi;
        term(j, aLo, aHi);
        accumulate(j / 2, aLo, aHi, zero, zero);
    }

    // The range [sum - margin, sum + margin] decides the byte when it holds no whole
    // step: when the fraction of its lower end is below one step less twice the margin.
    const int totalBits = kHighBits + kernel.LowBits();
    const __m128i highMask = _mm_set1_epi32((1 << kHighBits) - 1);
    const __m128i fractionMask = _mm_set1_epi32((1 << totalBits) - 1);
    const __m128i limit = _mm_set1_epi32((1 << totalBits) - 2 * kernel.Margin());
    const __m128i lowShift = _mm_cvtsi32_si128(kernel.LowBits());
    const __m128i totalShift = _mm_cvtsi32_si128(totalBits);
    const auto decide = [&](__m128i high, __m128i low, __m128i& decided) {
        const __m128i lower = _mm_add_epi32(_mm_sll_epi32(_mm_and_si128(high, highMask), lowShift), low);
        decided = _mm_cmpgt_epi32(limit, _mm_and_si128(lower, fractionMask));
        return _mm_add_epi32(_mm_srai_epi32(high, kHighBits), _mm_sra_epi32(lower, totalShift));
    };
    __m128i d0, d1, d2, d3;
    const __m128i r0 = decide(h0, l0, d0);
    const __m128i r1 = decide(h1, l1, d1);
    const __m128i r2 = decide(h2, l2, d2);
    const __m128i r3 = decide(h3, l3, d3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + e),
                     _mm_packus_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, r3)));
    const __m128i decided = _mm_packs_epi16(_mm_packs_epi32(d0, d1), _mm_packs_epi32(d2, d3));
    return ~static_cast<unsigned>(_mm_movemask_epi8(decided)) & 0xFFFFu;
}

// The lanes of 16 elements from e on whose taps are all equal.
unsigned Sse2FlatLanes(int radius, const Tap* const* taps, std::size_t e) {
    const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[0] + e));
    const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[0] + e + 8));
    __m128i d0 = _mm_setzero_si128(), d1 = _mm_setzero_si128();
    for (int j = 1; j <= 2 * radius; ++j) {
        d0 = _mm_or_si128(d0, _mm_xor_si128(c0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[j] + e))));
        d1 = _mm_or_si128(d1, _mm_xor_si128(c1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[j] + e + 8))));
    }
    const __m128i zero = _mm_setzero_si128();
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(d0, zero), _mm_cmpeq_epi16(d1, zero))));
}

// PassKernel::Sequential for 16 elements from e on at once, lane by lane the same
// operations in the same order.
void Sse2Sequential16(const PassKernel& kernel, const Tap* const* taps, std::size_t e, std::int32_t* results) {
    const int radius = kernel.Radius();
    const double* k = kernel.Weights();
    const __m128i zero = _mm_setzero_si128();
    __m128d s0 = _mm_setzero_pd(), s1 = s0, s2 = s0, s3 = s0, s4 = s0, s5 = s0, s6 = s0, s7 = s0;
    for (int j = -radius; j <= radius; ++j) {
        const __m128d weight = _mm_set1_pd(k[j < 0 ? -j : j]);
        const Tap* row = taps[j + radius] + e;
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 8));
        const auto add = [&](__m128d& sum, __m128i quad, __m128d& next) {
            sum = _mm_add_pd(sum, _mm_mul_pd(weight, _mm_cvtepi32_pd(quad)));
            next = _mm_add_pd(next, _mm_mul_pd(weight, _mm_cvtepi32_pd(_mm_shuffle_epi32(quad, 0xEE))));
        };
        add(s0, _mm_unpacklo_epi16(lo, zero), s1);
        add(s2, _mm_unpackhi_epi16(lo, zero), s3);
        add(s4, _mm_unpacklo_epi16(hi, zero), s5);
        add(s6, _mm_unpackhi_epi16(hi, zero), s7);
    }
    const auto put = [&](int at, __m128d first, __m128d second) {
        const __m128i whole = _mm_unpacklo_epi64(_mm_cvttpd_epi32(first), _mm_cvttpd_epi32(second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(results + at), whole);
    };
    put(0, s0, s1);
    put(4, s2, s3);
    put(8, s4, s5);
    put(12, s6, s7);
}

#if defined(PV_BLUR_AVX2)
void Avx2Sequential16(const PassKernel& kernel, const Tap* const* taps, std::size_t e, std::int32_t* results);
void Avx2SequentialLine(const PassKernel& kernel, const double* const* taps, int length, std::uint8_t* out);
#endif

bool HasThreeOrMore(unsigned lanes) {
    lanes &= lanes - 1;
    lanes &= lanes - 1;
    return lanes != 0;
}

// Whether all taps of the 16 elements from e on hold one value: a patch of one colour,
// whose output comes from the table of flat runs. The outer taps are looked at first.
bool Sse2OneValue16(int radius, const Tap* const* taps, std::size_t e, Tap& value) {
    value = taps[0][e];
    const __m128i same = _mm_set1_epi16(value);
    const auto rowMatches = [&](int j) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[j] + e));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[j] + e + 8));
        return _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, same), _mm_cmpeq_epi16(b, same))) == 0xFFFF;
    };
    if (!rowMatches(0) || !rowMatches(2 * radius)) return false;
    for (int j = 1; j < 2 * radius; ++j) {
        if (!rowMatches(j)) return false;
    }
    return true;
}

// Replaces the undecided lanes of the 16 elements from e on with their defined values.
// Returns whether any lane took the double sums (flat lanes come from the table).
bool FixUndecided16(PassKernel& kernel, const Tap* const* taps, std::size_t e, unsigned undecided,
                    std::uint8_t* out, GaussBlurVectors vectors) {
    const unsigned flat = undecided & Sse2FlatLanes(kernel.Radius(), taps, e);
    if (flat == 0xFFFFu) {
        // A flat patch: often one value throughout.
        const __m128i row0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[0] + e));
        const __m128i row1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[0] + e + 8));
        const __m128i first = _mm_set1_epi16(taps[0][e]);
        if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(row0, first), _mm_cmpeq_epi16(row1, first))) == 0xFFFF) {
            std::memset(out + e, kernel.Uniform(taps[0][e]), 16);
            return false;
        }
    }
    for (unsigned lanes = flat; lanes; lanes &= lanes - 1) {
        const int lane = __builtin_ctz(lanes);
        out[e + lane] = static_cast<std::uint8_t>(kernel.Uniform(taps[0][e + lane]));
    }
    unsigned rest = undecided & ~flat;
    if (HasThreeOrMore(rest)) {
        std::int32_t results[16];
#if defined(PV_BLUR_AVX2)
        if (vectors >= GaussBlurVectors::kAvx2)
            Avx2Sequential16(kernel, taps, e, results);
        else
#endif
            Sse2Sequential16(kernel, taps, e, results);
        for (; rest; rest &= rest - 1) {
            const int lane = __builtin_ctz(rest);
            out[e + lane] = static_cast<std::uint8_t>(results[lane]);
        }
        return true;
    }
    const bool summed = rest != 0;
    for (; rest; rest &= rest - 1) {
        const int lane = __builtin_ctz(rest);
        out[e + lane] = static_cast<std::uint8_t>(kernel.Sequential(taps, e + lane));
    }
    return summed;
}

// Returns how many groups took the double sums.
int Sse2Line(PassKernel& kernel, const Tap* const* taps, int length, std::uint8_t* out) {
    int summed = 0;
    for (int e = 0; e < length; e += 16) {
        const int at = std::min(e, length - 16);  // the last group may overlap the one before
        Tap value;
        if (Sse2OneValue16(kernel.Radius(), taps, at, value)) {
            std::memset(out + at, kernel.Uniform(value), 16);
        } else if (const unsigned undecided = Sse2Group16(kernel, taps, at, out)) {
            summed += FixUndecided16(kernel, taps, at, undecided, out, GaussBlurVectors::kSse2);
        }
    }
    return summed;
}

// The whole line by the double sums, sixteen lanes at a time.
void SequentialLine(PassKernel& kernel, const Tap* const* taps, int length, std::uint8_t* out,
                    GaussBlurVectors vectors) {
    for (int e = 0; e < length; e += 16) {
        const int at = std::min(e, length - 16);
        alignas(16) std::int32_t results[16];
#if defined(PV_BLUR_AVX2)
        if (vectors >= GaussBlurVectors::kAvx2)
            Avx2Sequential16(kernel, taps, at, results);
        else
#endif
            Sse2Sequential16(kernel, taps, at, results);
        const __m128i* r = reinterpret_cast<const __m128i*>(results);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(_mm_load_si128(r), _mm_load_si128(r + 1)),
                                               _mm_packs_epi32(_mm_load_si128(r + 2), _mm_load_si128(r + 3)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), bytes);
    }
}

#endif  // __SSE2__

#if defined(PV_BLUR_AVX2)
// Compiled for AVX2, chosen at run time (lambdas included, hence the pragma).
#pragma GCC push_options
#pragma GCC target("avx2")

// Sse2Group16 for 32 elements.
std::uint32_t Avx2Group32(const PassKernel& kernel, const Tap* const* taps,
                                                           std::size_t e, std::uint8_t* out) {
    const int radius = kernel.Radius();
    const __m256i zero = _mm256_setzero_si256();
    const auto load = [&](int tap, std::size_t at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps[tap] + at));
    };
    const __m256i start = _mm256_set1_epi32(-kernel.Margin());
    __m256i h0 = zero, h1 = zero, h2 = zero, h3 = zero;
    __m256i l0 = start, l1 = start, l2 = start, l3 = start;
    // The unpacks and packs below work within 128-bit halves; they undo each other, and
    // one permute puts the bytes back in order at the end.
    const auto accumulate = [&](int pair, __m256i aLo, __m256i aHi, __m256i bLo, __m256i bHi) {
        const __m256i kh = _mm256_set1_epi32(kernel.PairHigh(pair));
        const __m256i kl = _mm256_set1_epi32(kernel.PairLow(pair));
        __m256i x = _mm256_unpacklo_epi16(aLo, bLo);
        h0 = _mm256_add_epi32(h0, _mm256_madd_epi16(x, kh));
        l0 = _mm256_add_epi32(l0, _mm256_madd_epi16(x, kl));
        x = _mm256_unpackhi_epi16(aLo, bLo);
        h1 = _mm256_add_epi32(h1, _mm256_madd_epi16(x, kh));
        l1 = _mm256_add_epi32(l1, _mm256_madd_epi16(x, kl));
        x = _mm256_unpacklo_epi16(aHi, bHi);
        h2 = _mm256_add_epi32(h2, _mm256_madd_epi16(x, kh));
        l2 = _mm256_add_epi32(l2, _mm256_madd_epi16(x, kl));
        x = _mm256_unpackhi_epi16(aHi, bHi);
        h3 = _mm256_add_epi32(h3, _mm256_madd_epi16(x, kh));
        l3 = _mm256_add_epi32(l3, _mm256_madd_epi16(x, kl));
    };
    const auto term = [&](int j, __m256i& lo, __m256i& hi) {
        lo = _mm256_add_epi16(load(radius - j, e), load(radius + j, e));
        hi = _mm256_add_epi16(load(radius - j, e + 16), load(radius + j, e + 16));
    };
    {
        __m256i bLo, bHi;
        term(1, bLo, bHi);
        accumulate(0, load(radius, e), load(radius, e + 16), bLo, bHi);
    }
    int j = 2;
    for (; j + 1 <= radius; j += 2) {
        __m256i aLo, aHi, bLo, bHi;
        term(j, aLo, aHi);
        term(j + 1, bLo, bHi);
        accumulate(j / 2, aLo, aHi, bLo, bHi);
    }
    if (j == radius) {
        __m256i aLo, aHi;
        term(j, aLo, aHi);
        accumulate(j / 2, aLo, aHi, zero, zero);
    }

    const int totalBits = kHighBits + kernel.LowBits();
    const __m256i highMask = _mm256_set1_epi32((1 << kHighBits) - 1);
    const __m256i fractionMask = _mm256_set1_epi32((1 << totalBits) - 1);
    const __m256i limit = _mm256_set1_epi32((1 << totalBits) - 2 * kernel.Margin());
    const __m128i lowShift = _mm_cvtsi32_si128(kernel.LowBits());
    const __m128i totalShift = _mm_cvtsi32_si128(totalBits);
    const auto decide = [&](__m256i high, __m256i low, __m256i& decided) {
        const __m256i lower = _mm256_add_epi32(_mm256_sll_epi32(_mm256_and_si256(high, highMask), lowShift), low);
        decided = _mm256_cmpgt_epi32(limit, _mm256_and_si256(lower, fractionMask));
        return _mm256_add_epi32(_mm256_srai_epi32(high, kHighBits), _mm256_sra_epi32(lower, totalShift));
    };
    __m256i d0, d1, d2, d3;
    const __m256i r0 = decide(h0, l0, d0);
    const __m256i r1 = decide(h1, l1, d1);
    const __m256i r2 = decide(h2, l2, d2);
    const __m256i r3 = decide(h3, l3, d3);
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(r0, r1), _mm256_packs_epi32(r2, r3));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + e), _mm256_permute4x64_epi64(bytes, 0xD8));
    const __m256i decided = _mm256_packs_epi16(_mm256_packs_epi32(d0, d1), _mm256_packs_epi32(d2, d3));
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_permute4x64_epi64(decided, 0xD8)));
}

bool Avx2OneValue32(int radius, const Tap* const* taps, std::size_t e, Tap& value) {
    value = taps[0][e];
    const __m256i same = _mm256_set1_epi16(value);
    const auto rowMatches = [&](int j) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps[j] + e));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps[j] + e + 16));
        return _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi16(a, same), _mm256_cmpeq_epi16(b, same))) == -1;
    };
    if (!rowMatches(0) || !rowMatches(2 * radius)) return false;
    for (int j = 1; j < 2 * radius; ++j) {
        if (!rowMatches(j)) return false;
    }
    return true;
}

void Avx2Sequential16(const PassKernel& kernel, const Tap* const* taps, std::size_t e, std::int32_t* results) {
    const int radius = kernel.Radius();
    const double* k = kernel.Weights();
    __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    for (int j = -radius; j <= radius; ++j) {
        const __m256d weight = _mm256_set1_pd(k[j < 0 ? -j : j]);
        const Tap* row = taps[j + radius] + e;
        const __m256i lo = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
        const __m256i hi = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 8)));
        s0 = _mm256_add_pd(s0, _mm256_mul_pd(weight, _mm256_cvtepi32_pd(_mm256_castsi256_si128(lo))));
        s1 = _mm256_add_pd(s1, _mm256_mul_pd(weight, _mm256_cvtepi32_pd(_mm256_extracti128_si256(lo, 1))));
        s2 = _mm256_add_pd(s2, _mm256_mul_pd(weight, _mm256_cvtepi32_pd(_mm256_castsi256_si128(hi))));
        s3 = _mm256_add_pd(s3, _mm256_mul_pd(weight, _mm256_cvtepi32_pd(_mm256_extracti128_si256(hi, 1))));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(results), _mm256_cvttpd_epi32(s0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(results + 4), _mm256_cvttpd_epi32(s1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(results + 8), _mm256_cvttpd_epi32(s2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(results + 12), _mm256_cvttpd_epi32(s3));
}

// The double sums of a whole line from taps already made doubles, 32 lanes at a time:
// the products and sums of the plain loop, each lane tap by tap in order.
void Avx2SequentialLine(const PassKernel& kernel, const double* const* taps, int length, std::uint8_t* out) {
    const int radius = kernel.Radius();
    const double* k = kernel.Weights();
    for (int e = 0; e < length; e += 32) {
        const std::size_t at = static_cast<std::size_t>(std::min(e, length - 32));
        __m256d s[8];
        for (auto& sum : s) sum = _mm256_setzero_pd();
        for (int j = -radius; j <= radius; ++j) {
            const __m256d weight = _mm256_set1_pd(k[j < 0 ? -j : j]);
            const double* row = taps[j + radius] + at;
            for (int q = 0; q < 8; ++q) s[q] = _mm256_add_pd(s[q], _mm256_mul_pd(weight, _mm256_loadu_pd(row + 4 * q)));
        }
        __m128i quads[8];
        for (int i = 0; i < 8; ++i) quads[i] = _mm256_cvttpd_epi32(s[i]);
        const __m128i low = _mm_packus_epi16(_mm_packs_epi32(quads[0], quads[1]), _mm_packs_epi32(quads[2], quads[3]));
        const __m128i high = _mm_packus_epi16(_mm_packs_epi32(quads[4], quads[5]), _mm_packs_epi32(quads[6], quads[7]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 16), high);
    }
}

int Avx2Line(PassKernel& kernel, const Tap* const* taps, int length, std::uint8_t* out) {
    int summed = 0;
    for (int e = 0; e < length; e += 32) {
        const int at = std::min(e, length - 32);
        Tap value;
        if (Avx2OneValue32(kernel.Radius(), taps, at, value)) {
            std::memset(out + at, kernel.Uniform(value), 32);
        } else if (const std::uint32_t undecided = Avx2Group32(kernel, taps, at, out)) {
            if (undecided & 0xFFFFu)
                summed += FixUndecided16(kernel, taps, at, undecided & 0xFFFFu, out, GaussBlurVectors::kAvx2);
            if (undecided >> 16)
                summed += FixUndecided16(kernel, taps, at + 16, undecided >> 16, out, GaussBlurVectors::kAvx2);
        }
    }
    return summed;
}

#pragma GCC pop_options
#endif  // PV_BLUR_AVX2

#if defined(PV_BLUR_AVX2)
#pragma GCC push_options
#pragma GCC target("avx512f")
// AVX-512 brings fused multiply-add along; the sums must stay apart as in the plain loop.
#pragma GCC optimize("fp-contract=off")
// The compiler's own AVX-512 headers trip this warning (their undefined upper halves).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The double sums of a whole line of at least 32 lanes, 32 at a time, converting the taps on
// the way: the products and sums of the plain loop, each lane tap by tap in order.
// weights[j] is the weight of rows[j].
void Avx512SequentialLine(const double* weights, int taps, const Tap* const* rows, int length, std::uint8_t* out) {
    for (int e = 0; e < length; e += 32) {
        const std::size_t at = static_cast<std::size_t>(std::min(e, length - 32));
        __m512d s0 = _mm512_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
        for (int j = 0; j < taps; ++j) {
            const __m512d weight = _mm512_set1_pd(weights[j]);
            const Tap* row = rows[j] + at;
            const __m512i a = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row)));
            const __m512i b = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 16)));
            s0 = _mm512_add_pd(s0, _mm512_mul_pd(weight, _mm512_cvtepi32_pd(_mm512_castsi512_si256(a))));
            s1 = _mm512_add_pd(s1, _mm512_mul_pd(weight, _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(a, 1))));
            s2 = _mm512_add_pd(s2, _mm512_mul_pd(weight, _mm512_cvtepi32_pd(_mm512_castsi512_si256(b))));
            s3 = _mm512_add_pd(s3, _mm512_mul_pd(weight, _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(b, 1))));
        }
        const __m512i low = _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvttpd_epi32(s0)), _mm512_cvttpd_epi32(s1), 1);
        const __m512i high = _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvttpd_epi32(s2)), _mm512_cvttpd_epi32(s3), 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm512_cvtepi32_epi8(low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 16), _mm512_cvtepi32_epi8(high));
    }
}
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif

// The taps of one line as doubles, made when the line is first summed that way, so that
// the double sums do not convert every tap at every output.
class DoubleTaps {
public:
    virtual ~DoubleTaps() = default;
    // Row j of the taps (offset j - radius), as doubles; null when there is no room.
    virtual const double* const* Rows() = 0;
};

// How the last lines of one plane went: where many groups of a line needed the double
// sums (ramps do), the next lines are summed that way outright, and every few lines the
// integer sums are tried again. Either way gives the same bytes.
struct LineHistory {
    int summedLinesLeft = 0;
};

constexpr int kSummedLines = 8;

// One plane of one output row: taps[j] holds the plane's taps at offset j - radius.
void BlurLine(PassKernel& kernel, const Tap* const* taps, int length, std::uint8_t* out,
              GaussBlurVectors vectors, LineHistory& history, DoubleTaps& doubles) {
#if defined(PV_BLUR_AVX2)
    // With AVX-512, the double sums of small kernels cost less than the integer sums and
    // the double sums they leave to do on smooth content.
    if (vectors >= GaussBlurVectors::kAvx512 && kernel.Radius() <= kMaxDoubleRadius && length >= 32) {
        Avx512SequentialLine(kernel.TapWeights(), 2 * kernel.Radius() + 1, taps, length, out);
        return;
    }
#endif
#if defined(__SSE2__)
    if (vectors != GaussBlurVectors::kPortable && kernel.HasIntegerCopy() && length >= 32) {
        if (history.summedLinesLeft > 0) {
            --history.summedLinesLeft;
#if defined(PV_BLUR_AVX2)
            if (vectors >= GaussBlurVectors::kAvx512) {
                Avx512SequentialLine(kernel.TapWeights(), 2 * kernel.Radius() + 1, taps, length, out);
                return;
            }
            if (vectors == GaussBlurVectors::kAvx2) {
                if (const double* const* rows = doubles.Rows()) {
                    Avx2SequentialLine(kernel, rows, length, out);
                    return;
                }
            }
#endif
            SequentialLine(kernel, taps, length, out, vectors);
            return;
        }
        int summed;
#if defined(PV_BLUR_AVX2)
        if (vectors >= GaussBlurVectors::kAvx2)
            summed = Avx2Line(kernel, taps, length, out);
        else
#endif
            summed = Sse2Line(kernel, taps, length, out);
        // The wider the double sums, the sooner a line of them pays off.
        const int share = vectors >= GaussBlurVectors::kAvx512 ? 16 : vectors == GaussBlurVectors::kAvx2 ? 4 : 2;
        if (summed * 16 * share > length) history.summedLinesLeft = kSummedLines;
        return;
    }
    if (vectors != GaussBlurVectors::kPortable && kernel.HasIntegerCopy() && length >= 16) {
        Sse2Line(kernel, taps, length, out);
        return;
    }
#endif
    for (int e = 0; e < length; ++e) out[e] = static_cast<std::uint8_t>(kernel.Scalar(taps, e));
}

// Splits `width` pixels into planes of taps (blue, green + bump, red; or the one channel).
void ToPlanes(const std::uint8_t* pixels, int width, int bytesPerPixel, Tap* const* planes) {
    int x = 0;
    if (bytesPerPixel == 1) {
#if defined(__SSE2__)
        for (; x + 16 <= width; x += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[0] + x), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[0] + x + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
        }
#endif
        for (; x < width; ++x) planes[0][x] = pixels[x];
        return;
    }
#if defined(__SSE2__)
    if (bytesPerPixel == 4) {
        const __m128i low = _mm_set1_epi32(0xFF);
        const __m128i one = _mm_set1_epi16(1);
        const __m128i top = _mm_set1_epi16(kMaxTap);
        for (; x + 8 <= width; x += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 4 * x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 4 * x + 16));
            const __m128i blue = _mm_packs_epi32(_mm_and_si128(a, low), _mm_and_si128(b, low));
            const __m128i green = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(a, 8), low),
                                                  _mm_and_si128(_mm_srli_epi32(b, 8), low));
            const __m128i red = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(a, 16), low),
                                                _mm_and_si128(_mm_srli_epi32(b, 16), low));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[0] + x), blue);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[1] + x), _mm_min_epi16(_mm_add_epi16(green, one), top));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[2] + x), red);
        }
    }
#endif
    for (; x < width; ++x) {
        const std::uint8_t* pixel = pixels + std::size_t(x) * bytesPerPixel;
        planes[0][x] = pixel[0];
        planes[1][x] = static_cast<Tap>(TapValue(pixel[1], 1));
        planes[2][x] = pixel[2];
    }
}

// Puts planes of output bytes back into `width` pixels; a 32-bit pixel keeps its fourth byte.
void FromPlanes(const std::uint8_t* const* planes, int width, int bytesPerPixel, std::uint8_t* pixels) {
    if (bytesPerPixel == 1) {
        std::memcpy(pixels, planes[0], width);
        return;
    }
    int x = 0;
#if defined(__SSE2__)
    if (bytesPerPixel == 4) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; x + 16 <= width; x += 16) {
            const __m128i blue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[0] + x));
            const __m128i green = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[1] + x));
            const __m128i red = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[2] + x));
            const __m128i bgLo = _mm_unpacklo_epi8(blue, green), bgHi = _mm_unpackhi_epi8(blue, green);
            const __m128i rLo = _mm_unpacklo_epi8(red, zero), rHi = _mm_unpackhi_epi8(red, zero);
            const auto put = [&](int quad, __m128i bgr) {
                __m128i* target = reinterpret_cast<__m128i*>(pixels + 4 * (x + 4 * quad));
                _mm_storeu_si128(target, _mm_or_si128(bgr, _mm_and_si128(_mm_loadu_si128(target), fourth)));
            };
            put(0, _mm_unpacklo_epi16(bgLo, rLo));
            put(1, _mm_unpackhi_epi16(bgLo, rLo));
            put(2, _mm_unpacklo_epi16(bgHi, rHi));
            put(3, _mm_unpackhi_epi16(bgHi, rHi));
        }
    }
#endif
    for (; x < width; ++x) {
        std::uint8_t* pixel = pixels + std::size_t(x) * bytesPerPixel;
        pixel[0] = planes[0][x];
        pixel[1] = planes[1][x];
        pixel[2] = planes[2][x];
    }
}

// Output bytes of one plane back into taps for the next pass.
void BytesToTaps(const std::uint8_t* bytes, int width, bool green, Tap* taps) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i bump = _mm_set1_epi8(green ? 1 : 0);
    for (; x + 16 <= width; x += 16) {
        const __m128i v = _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + x)), bump);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(taps + x), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(taps + x + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; x < width; ++x) taps[x] = static_cast<Tap>(TapValue(bytes[x], green ? 1 : 0));
}

// Rows of pixels are touched once each: ask for one ahead of the work on another.
void Prefetch(const std::uint8_t* row, std::size_t bytes, bool forWrite) {
    for (std::size_t at = 0; at < bytes; at += 64) {
        if (forWrite)
            __builtin_prefetch(row + at, 1);
        else
            __builtin_prefetch(row + at, 0);
    }
}

// The working rows of one band: a padded copy of an input row for the pass along the
// rows, a ring with the rows under the kernel for the pass down the columns, and the
// output planes of one row. The rows under the kernel are a run of at most
// min(taps, rows) distinct rows, so row i can live in slot i % slots.
class BandRows {
public:
    BandRows(int width, int rows, int radius, int bytesPerPixel)
        : width_(width), rows_(rows), radius_(radius), bytesPerPixel_(bytesPerPixel),
          planes_(bytesPerPixel == 1 ? 1 : 3), taps_(2 * radius + 1), slots_(std::min(taps_, rows)),
          padded_(std::size_t(width) + 2 * std::size_t(radius)), line_(padded_ * planes_),
          ring_(std::size_t(width) * planes_ * slots_), bytes_(std::size_t(width) * planes_),
          tapRows_(std::size_t(taps_) * planes_) {}

    // The pixel row blurred along itself, into the output planes.
    void BlurAlong(PassKernel& kernel, const std::uint8_t* pixels, GaussBlurVectors vectors) {
        std::array<Tap*, 3> planes{};
        for (int p = 0; p < planes_; ++p) planes[p] = line_.data() + p * padded_ + radius_;
        ToPlanes(pixels, width_, bytesPerPixel_, planes.data());
        for (int p = 0; p < planes_; ++p) {
            std::fill(planes[p] - radius_, planes[p], planes[p][0]);
            std::fill(planes[p] + width_, planes[p] + width_ + radius_, planes[p][width_ - 1]);
            const Tap** taps = Taps(p);
            for (int j = 0; j < taps_; ++j) taps[j] = planes[p] - radius_ + j;
            AlongDoubles doubles(*this, p);
            BlurLine(kernel, taps, width_, Bytes(p), vectors, along_[p], doubles);
        }
    }

    // Row y blurred down the columns of the ring's rows, into the output planes.
    void BlurDown(PassKernel& kernel, int y, GaussBlurVectors vectors) {
        for (int p = 0; p < planes_; ++p) {
            const Tap** taps = Taps(p);
            for (int j = 0; j < taps_; ++j) taps[j] = RingPlane(std::clamp(y + j - radius_, 0, rows_ - 1), p);
            DownDoubles doubles(*this, p, y);
            BlurLine(kernel, taps, width_, Bytes(p), vectors, down_[p], doubles);
        }
    }

    void PixelsToRing(int row, const std::uint8_t* pixels) {
        std::array<Tap*, 3> planes{};
        for (int p = 0; p < planes_; ++p) planes[p] = RingPlane(row, p);
        ToPlanes(pixels, width_, bytesPerPixel_, planes.data());
    }

    void OutputToRing(int row) {
        for (int p = 0; p < planes_; ++p) BytesToTaps(Bytes(p), width_, planes_ == 3 && p == 1, RingPlane(row, p));
    }

    void PutOutput(std::uint8_t* pixels) {
        std::array<const std::uint8_t*, 3> planes{};
        for (int p = 0; p < planes_; ++p) planes[p] = Bytes(p);
        FromPlanes(planes.data(), width_, bytesPerPixel_, pixels);
    }

private:
    // The padded row of plane p as doubles; the taps are its windows.
    class AlongDoubles : public DoubleTaps {
    public:
        AlongDoubles(BandRows& rows, int p) : rows_(rows), p_(p) {}
        const double* const* Rows() override {
            if (!rows_.AllotDoubles()) return nullptr;
            double* line = rows_.lineDoubles_.data();
            const Tap* taps = rows_.line_.data() + p_ * rows_.padded_;
            std::copy(taps, taps + rows_.padded_, line);
            double** rows = rows_.doubleRows_.data();
            for (int j = 0; j < rows_.taps_; ++j) rows[j] = line + j;
            return rows;
        }

    private:
        BandRows& rows_;
        int p_;
    };

    // The ring's rows under output row y, plane p, as doubles; a ring row is made
    // doubles once for all the output rows that take it.
    class DownDoubles : public DoubleTaps {
    public:
        DownDoubles(BandRows& rows, int p, int y) : rows_(rows), p_(p), y_(y) {}
        const double* const* Rows() override {
            if (!rows_.AllotDoubles()) return nullptr;
            BandRows& b = rows_;
            double** rows = b.doubleRows_.data();
            for (int j = 0; j < b.taps_; ++j) {
                const int row = std::clamp(y_ + j - b.radius_, 0, b.rows_ - 1);
                const std::size_t slot = std::size_t(row % b.slots_) * b.planes_ + p_;
                double* doubles = b.ringDoubles_.data() + slot * b.width_;
                if (b.ringDoublesRow_[slot] != row) {
                    const Tap* taps = b.RingPlane(row, p_);
                    std::copy(taps, taps + b.width_, doubles);
                    b.ringDoublesRow_[slot] = row;
                }
                rows[j] = doubles;
            }
            return rows;
        }

    private:
        BandRows& rows_;
        int p_, y_;
    };

    // The double copies are made only for content that needs the double sums.
    bool AllotDoubles() {
        if (!doubleRows_.empty()) return true;
        try {
            lineDoubles_.resize(padded_);
            ringDoubles_.resize(std::size_t(width_) * planes_ * slots_);
            ringDoublesRow_.assign(std::size_t(planes_) * slots_, -1);
            doubleRows_.resize(taps_);
        } catch (const std::bad_alloc&) {
            lineDoubles_.clear();
            ringDoubles_.clear();
            ringDoublesRow_.clear();
            doubleRows_.clear();
            return false;
        }
        return true;
    }

    Tap* RingPlane(int row, int p) { return ring_.data() + (std::size_t(row % slots_) * planes_ + p) * width_; }
    std::uint8_t* Bytes(int p) { return bytes_.data() + std::size_t(p) * width_; }
    const Tap** Taps(int p) { return tapRows_.data() + std::size_t(p) * taps_; }

    int width_, rows_, radius_, bytesPerPixel_, planes_, taps_, slots_;
    std::size_t padded_;
    std::vector<Tap> line_;
    std::vector<Tap> ring_;
    std::vector<std::uint8_t> bytes_;
    std::vector<const Tap*> tapRows_;
    std::array<LineHistory, 3> along_{}, down_{};
    std::vector<double> lineDoubles_;
    std::vector<double> ringDoubles_;
    std::vector<int> ringDoublesRow_;  // the row each slot of ringDoubles_ holds, -1 for none
    std::vector<double*> doubleRows_;
};

bool ValidBand(const GaussBlurBand& band, int bytesPerPixel) {
    return band.kernel && band.source && band.destination && band.radius >= 0 && band.width > 0 &&
           band.height > 0 && band.stride >= static_cast<long long>(band.width) * bytesPerPixel;
}

void RunPass(const GaussBlurBand& band, int bytesPerPixel) {
    if (!ValidBand(band, bytesPerPixel)) return;
    const int radius = band.radius;
    const int rows = band.height;
    const int first = std::max(0, band.firstRow);
    const int end = std::min(rows, band.endRow);
    if (first >= end) return;
    const GaussBlurVectors vectors = GaussBlurVectorsInUse();
    const std::size_t stride = static_cast<std::size_t>(band.stride);
    const std::size_t rowBytes = std::size_t(band.width) * bytesPerPixel;
    try {
        PassKernel kernel(radius, band.kernel);
        BandRows work(band.width, rows, radius, bytesPerPixel);
        int converted = std::max(0, first - radius);
        for (int y = first; y < end; ++y) {
            Prefetch(band.destination + y * stride, rowBytes, true);
            if (band.horizontal) {
                if (y + 1 < end) Prefetch(band.source + (y + 1) * stride, rowBytes, false);
                work.BlurAlong(kernel, band.source + y * stride, vectors);
            } else {
                for (const int last = std::min(rows - 1, y + radius); converted <= last; ++converted)
                    work.PixelsToRing(converted, band.source + converted * stride);
                if (converted < rows) Prefetch(band.source + converted * stride, rowBytes, false);
                work.BlurDown(kernel, y, vectors);
            }
            work.PutOutput(band.destination + y * stride);
        }
    } catch (const std::bad_alloc&) {
        // No room for the working rows: the band is left as it was.
    }
}

// Both passes over rows first..end - 1: the rows along, into the ring (with the rows
// around the band that the columns need), then down the columns.
void BlurBand(PassKernel& kernel, BandRows& work, const std::uint8_t* source, std::uint8_t* destination, int rows,
              std::size_t stride, std::size_t rowBytes, int first, int end, GaussBlurVectors vectors) {
    const int radius = kernel.Radius();
    int along = std::max(0, first - radius);
    for (int y = first; y < end; ++y) {
        for (const int last = std::min(rows - 1, y + radius); along <= last; ++along) {
            if (along + 1 < rows) Prefetch(source + (along + 1) * stride, rowBytes, false);
            work.BlurAlong(kernel, source + along * stride, vectors);
            work.OutputToRing(along);
        }
        Prefetch(destination + y * stride, rowBytes, true);
        work.BlurDown(kernel, y, vectors);
        work.PutOutput(destination + y * stride);
    }
}

// Worker threads kept from the first blur on: starting a thread costs more under some
// systems than blurring a small picture. The calling thread takes bands too, so the
// work gets done even when no worker can be started. Waiting workers cost nothing.
class WorkerPool : public IBandThreads {
public:
    void RunAll(int count, const std::function<void(int band)>& job) override {
        if (count <= 0) return;
        if (count == 1) {
            job(0);
            return;
        }
        std::lock_guard<std::mutex> oneRun(runMutex_);
        Grow(count - 1);
        std::unique_lock<std::mutex> lock(mutex_);
        job_ = &job;
        count_ = count;
        next_ = 0;
        pending_ = count;
        ++generation_;
        wake_.notify_all();
        TakeBands(lock);
        finished_.wait(lock, [&] { return pending_ == 0; });
        job_ = nullptr;
    }

private:
    void Grow(int wanted) {
        while (static_cast<int>(workers_) < std::min(wanted, kMaxWorkers)) {
            try {
                std::thread([this] { Work(); }).detach();
            } catch (const std::system_error&) {
                return;  // the calling thread does the rest
            }
            ++workers_;
        }
    }

    void TakeBands(std::unique_lock<std::mutex>& lock) {
        while (next_ < count_) {
            const int band = next_++;
            const auto* job = job_;
            lock.unlock();
            (*job)(band);
            lock.lock();
            if (--pending_ == 0) finished_.notify_all();
        }
    }

    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        unsigned seen = generation_;
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            TakeBands(lock);
        }
    }

    static constexpr int kMaxWorkers = 63;
    std::mutex runMutex_;  // one RunAll at a time
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0, next_ = 0, pending_ = 0;
    unsigned generation_ = 0;
    unsigned workers_ = 0;
};

}  // namespace

GaussBlurVectors GaussBlurVectorsInUse() {
    return std::min(VectorsAvailable(), static_cast<GaussBlurVectors>(gVectorLimit.load(std::memory_order_relaxed)));
}

void LimitGaussBlurVectors(GaussBlurVectors widest) {
    gVectorLimit.store(static_cast<int>(widest), std::memory_order_relaxed);
}

void GaussBlurWorker8(const GaussBlurBand& band) { RunPass(band, 1); }

void GaussBlurWorker(const GaussBlurBand& band) {
    if (band.bytesPerPixel == 3 || band.bytesPerPixel == 4) RunPass(band, band.bytesPerPixel);
}

IBandThreads& StandardBandThreads() {
    // Never destroyed: its detached workers may still be waiting when the process ends.
    static WorkerPool* const threads = new WorkerPool;
    return *threads;
}

CGaussBlurFilter<double>::~CGaussBlurFilter() { std::free(kernel); }

void CGaussBlurFilter<double>::Init(const double& parameter) { BuildKernel(parameter); }

void CGaussBlurFilter<double>::Reset() {
    radius = -1;
    sigma = -1.0;
    std::free(kernel);
    kernel = nullptr;
}

bool CGaussBlurFilter<double>::BuildKernel(double s) {
    const double reach = 3.0 * s + 0.5;
    if (!(s > 0.0) || !(reach < double(INT_MAX / 4))) {
        Reset();
        return false;
    }
    const int r = std::max(1, static_cast<int>(reach));
    void* resized = std::realloc(kernel, sizeof(double) * (std::size_t(r) + 1));
    if (!resized) {
        Reset();
        return false;
    }
    kernel = static_cast<double*>(resized);
    radius = r;
    sigma = s;
    const double a = -0.5 / (s * s);
    kernel[0] = 1.0;  // exp(a * 0), also where a tiny sigma makes a infinite
    for (int i = 1; i <= r; ++i) kernel[i] = std::exp(a * (double(i) * i));
    double tail = 0.0;
    for (int i = 1; i <= r; ++i) tail += kernel[i];
    const double total = kernel[0] + 2.0 * tail;
    for (int i = 0; i <= r; ++i) kernel[i] /= total;
    return true;
}

bool CGaussBlurFilter<double>::Filter(const std::uint8_t* source, std::uint8_t* destination, int width, int height,
                                      int bitsPerPixel) {
    if (!source || !destination || !kernel || radius < 0) return false;
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    if (width < 0 || height == INT_MIN) return false;
    const int rows = std::abs(height);
    const long long stride = (static_cast<long long>(width) * bitsPerPixel + 31) / 32 * 4;
    if (stride > INT_MAX / 2 || (rows > 0 && static_cast<unsigned long long>(stride) * rows > SIZE_MAX / 2))
        return false;
    if (width == 0 || rows == 0) return true;  // nothing to blur

    const int bytesPerPixel = bitsPerPixel / 8;
    const std::size_t imageBytes = static_cast<std::size_t>(stride) * rows;
    const int bandCount = multithread && threadCount > 1 ? std::min(threadCount, rows) : 1;
    const GaussBlurVectors vectors = GaussBlurVectorsInUse();
    // Each band reads the rows around it while the others write theirs, so a blur in
    // place on several bands reads from a copy.
    const auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const bool overlapping = at(source) < at(destination) + imageBytes && at(destination) < at(source) + imageBytes;
    std::vector<std::uint8_t> copy;
    std::vector<PassKernel> kernels;
    std::vector<BandRows> work;
    try {
        if (overlapping && bandCount > 1) copy.assign(source, source + imageBytes);
        kernels.reserve(bandCount);
        work.reserve(bandCount);
        for (int band = 0; band < bandCount; ++band) {
            kernels.emplace_back(radius, kernel);
            work.emplace_back(width, rows, radius, bytesPerPixel);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::uint8_t* input = copy.empty() ? source : copy.data();
    const auto job = [&](int band) {
        const int first = band * (rows / bandCount);
        const int end = band == bandCount - 1 ? rows : (band + 1) * (rows / bandCount);
        BlurBand(kernels[band], work[band], input, destination, rows, static_cast<std::size_t>(stride),
                 std::size_t(width) * bytesPerPixel, first, end, vectors);
    };
    if (bandCount == 1)
        job(0);
    else
        (bandThreads ? *bandThreads : StandardBandThreads()).RunAll(bandCount, job);
    // Both passes run within each band, so the halfway mark comes with the end.
    ReportProgress(50, 0);
    ReportProgress(100, 0);
    return true;
}

}  // namespace Kestrix::Panel
