/*
 * Resamples 32-bit images by mixing neighbouring columns first and neighbouring rows second. The
 * constructor works out one sample per destination column and row, and the drawing methods then
 * only look these up. Rows stretches source rows as it needs them and keeps the last two, while
 * Along prepares every source row once so that RowsFromAlong can cut many blocks from them. All
 * splits the work of Rows into bands on threads. The drawing methods are const and keep their
 * working buffers local or with the caller.
 */
#include "ui/drawing/bilinear_stretch.h"

#include <algorithm>

#include "ui/drawing/gauss_blur_filter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Weights are 8-bit: a row stretched along holds 16-bit lanes of value x 256, and the
// step down the columns keeps that scale until the final rounding. The vector and the
// plain code compute the same integers.
namespace pv {

namespace {

using Lane = std::uint16_t;

// The four bytes of a and b mixed by weight / 256 of b, into lanes of value x 256.
inline void MixAlong(std::uint32_t a, std::uint32_t b, int weight, Lane* out) {
    // Bytes 100 and 200 at weight 64 give 25600 + 6400 = 32000, which is 125 x 256. The largest
    // result, 255 x 256 = 65280, still fits a 16-bit lane.
    for (int k = 0; k < 4; ++k) {
        const int x = (a >> (8 * k)) & 0xFF, y = (b >> (8 * k)) & 0xFF;
        out[k] = static_cast<Lane>((x << 8) + (y - x) * weight);
    }
}

// Destination lanes from the rows above (weight 256 - w) and below (w), w in 1..255.
inline Lane MixDown(Lane upper, Lane lower, int w) {
    return static_cast<Lane>(((upper * ((256 - w) << 8)) >> 16) + ((lower * (w << 8)) >> 16));
}

// Adding 128 rounds halves up: 32640 (127.5 x 256) becomes 128. Even 65280 + 128 stays below
// 65536, so the vector code can do the same sum in 16 bits without wrapping.
inline std::uint8_t Round(Lane v) { return static_cast<std::uint8_t>((v + 128) >> 8); }

void LanesToPixels(const Lane* lanes, int count, std::uint32_t* out) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i half = _mm_set1_epi16(128);
    for (; x + 4 <= count; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 4 * x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 4 * x + 8));
        // After the shift each lane is at most 255, so the saturating pack below changes no value.
        const __m128i ra = _mm_srli_epi16(_mm_add_epi16(a, half), 8);
        const __m128i rb = _mm_srli_epi16(_mm_add_epi16(b, half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(ra, rb));
    }
#endif
    // Takes the last one to three pixels, or the whole row without SSE2.
    for (; x < count; ++x) {
        const Lane* l = lanes + 4 * x;
        out[x] = Round(l[0]) | (Round(l[1]) << 8) | (Round(l[2]) << 16) | (std::uint32_t(Round(l[3])) << 24);
    }
}

void MixRows(const Lane* upper, const Lane* lower, int w, int count, std::uint32_t* out) {
    int x = 0;
#if defined(__SSE2__)
    // Both weights fit 16 bits only for w in 1..255; at w = 0 the upper one would be 65536 and
    // wrap to 0. Callers therefore send rows of weight 0 to LanesToPixels. The multiply treats the
    // lanes as unsigned, so the cast to short loses nothing.
    const __m128i wu = _mm_set1_epi16(static_cast<short>((256 - w) << 8));
    const __m128i wl = _mm_set1_epi16(static_cast<short>(w << 8));
    const __m128i half = _mm_set1_epi16(128);
    const auto mix = [&](int at) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + at));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + at));
        const __m128i v = _mm_add_epi16(_mm_mulhi_epu16(u, wu), _mm_mulhi_epu16(l, wl));
        return _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    };
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(mix(4 * x), mix(4 * x + 8)));
#endif
    for (; x < count; ++x) {
        std::uint32_t pixel = 0;
        for (int k = 0; k < 4; ++k) pixel |= std::uint32_t(Round(MixDown(upper[4 * x + k], lower[4 * x + k], w))) << (8 * k);
        out[x] = pixel;
    }
}

}  // namespace

BilinearStretch::BilinearStretch(int sourceWidth, int sourceHeight, int width, int height)
    : sourceWidth_(std::max(0, sourceWidth)), sourceHeight_(std::max(0, sourceHeight)), width_(std::max(0, width)),
      height_(std::max(0, height)) {
    // An empty source empties the destination too, so Samples never computes an index from a
    // source of size 0 and later Clip calls return false.
    if (sourceWidth_ == 0 || sourceHeight_ == 0) width_ = height_ = 0;
    columns_ = Samples(sourceWidth_, width_);
    rows_ = Samples(sourceHeight_, height_);
    // One mixed column is enough to turn the plain-copy path in Rows off for the whole image.
    for (const Sample& s : columns_) pointColumns_ = pointColumns_ && s.weight == 0;
}

std::vector<BilinearStretch::Sample> BilinearStretch::Samples(int source, int destination) {
    std::vector<Sample> samples(std::size_t(std::max(0, destination)));
    // Stretching 3 pixels to 4: i = 1 gives scaled 192, so pixel 0 with weight 192; i = 2 gives
    // 384, so pixel 1 with weight 128. The 64-bit product matters: 2559 * 2560 * 512 exceeds a
    // 32-bit int.
    for (int i = 0; i < destination; ++i) {
        // Position i * source / destination in 1 / 256 steps, rounded to the nearest.
        const long long scaled = (static_cast<long long>(i) * source * 512 + destination) / (2LL * destination);
        Sample& s = samples[i];
        // Rounding can step past the end: for source 1 and destination 1000, i = 999 gives scaled
        // 256, hence index 1, which is pulled back to 0.
        s.from = std::min(static_cast<int>(scaled >> 8), source - 1);
        s.next = std::min(s.from + 1, source - 1);
        s.weight = s.from == source - 1 ? 0 : static_cast<int>(scaled & 0xFF);
    }
    return samples;
}

// Narrows the caller's variables in place; the callers must stop on false, since their column
// count could be zero or negative.
bool BilinearStretch::Clip(int& firstRow, int& endRow, int& firstColumn, int& endColumn) const {
    firstRow = std::max(0, firstRow);
    endRow = std::min(height_, endRow);
    firstColumn = std::max(0, firstColumn);
    endColumn = std::min(width_, endColumn);
    return firstRow < endRow && firstColumn < endColumn;
}

void BilinearStretch::Rows(const std::uint32_t* source, int sourceStride, std::uint32_t* destination,
                           int destinationStride, int firstRow, int endRow, int firstColumn, int endColumn) const {
    if (!source || !destination || sourceStride < sourceWidth_ || destinationStride < width_) return;
    if (!Clip(firstRow, endRow, firstColumn, endColumn)) return;
    const int count = endColumn - firstColumn;
    // The two source rows under a destination row, stretched along; kept while the next
    // destination rows fall between the same two.
    std::vector<Lane> upper(std::size_t(count) * 4), lower(upper.size());
    // No row index is -1, so the first comparison always loads.
    int upperRow = -1, lowerRow = -1;
    const auto along = [&](int row, std::vector<Lane>& out) {
        const std::uint32_t* line = source + std::size_t(row) * sourceStride;
        for (int x = 0; x < count; ++x) {
            const Sample& s = columns_[firstColumn + x];
            MixAlong(line[s.from], line[s.next], s.weight, &out[4 * std::size_t(x)]);
        }
    };
    for (int y = firstRow; y < endRow; ++y) {
        const Sample& r = rows_[y];
        if (r.from != upperRow && !(r.weight == 0 && pointColumns_)) {
            if (r.from == lowerRow) {
                // Moving down one source row makes the old lower row the new upper one. Going from
                // rows 4 and 5 to 5 and 6, the swap leaves only row 6 to be stretched. The indexes
                // must swap together with the buffers.
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                along(r.from, upper);
                upperRow = r.from;
            }
        }
        std::uint32_t* out = destination + std::size_t(y) * destinationStride + firstColumn;
        // With no mixing in either direction, as in an exact halving, whole source pixels are
        // copied and the lane buffers stay unused.
        if (r.weight == 0 && pointColumns_) {
            const std::uint32_t* line = source + std::size_t(r.from) * sourceStride;
            for (int x = 0; x < count; ++x) out[x] = line[columns_[firstColumn + x].from];
            continue;
        }
        if (r.weight == 0) {
            LanesToPixels(upper.data(), count, out);
            continue;
        }
        // The lower row is loaded only once a row needs mixing, so weight-0 rows cost one
        // stretched row at most.
        if (r.next != lowerRow) {
            along(r.next, lower);
            lowerRow = r.next;
        }
        MixRows(upper.data(), lower.data(), r.weight, count, out);
    }
}

void BilinearStretch::Along(const std::uint32_t* source, int sourceStride, AlongRows& along) const {
    // Sized and zeroed before the checks, so a rejected source yields zero pixels in RowsFromAlong
    // instead of old lanes.
    along.assign(std::size_t(sourceHeight_) * width_ * 4, 0);
    if (!source || sourceStride < sourceWidth_ || width_ == 0) return;
    for (int row = 0; row < sourceHeight_; ++row) {
        const std::uint32_t* line = source + std::size_t(row) * sourceStride;
        Lane* out = along.data() + std::size_t(row) * width_ * 4;
        int x = 0;
#if defined(__SSE2__)
        // Two destination pixels at a time: value x 256 + (next - value) x weight, in
        // 16-bit lanes that wrap as the plain sums do.
        const __m128i zero = _mm_setzero_si128();
        for (; x + 2 <= width_; x += 2) {
            const Sample& s0 = columns_[x];
            const Sample& s1 = columns_[x + 1];
            const __m128i a = _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(line[s0.from])),
                                   _mm_cvtsi32_si128(static_cast<int>(line[s1.from]))),
                zero);
            const __m128i b = _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(line[s0.next])),
                                   _mm_cvtsi32_si128(static_cast<int>(line[s1.next]))),
                zero);
            const __m128i w = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(s0.weight)),
                                                 _mm_set1_epi16(static_cast<short>(s1.weight)));
            // b - a may be negative, yet the wrapped sum is right because the true result lies in
            // 0..65280: from 200 to 100 at weight 64, 51200 - 6400 = 44800, or 175 x 256.
            const __m128i mixed = _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), w));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * std::size_t(x)), mixed);
        }
#endif
        for (; x < width_; ++x) {
            const Sample& s = columns_[x];
            MixAlong(line[s.from], line[s.next], s.weight, out + 4 * std::size_t(x));
        }
    }
}

void BilinearStretch::RowsFromAlong(const AlongRows& along, std::uint32_t* destination, int destinationStride,
                                    int firstRow, int endRow, int firstColumn, int endColumn) const {
    // Only the amount of lanes is checked; they must come from Along on a stretch of the same
    // sizes.
    if (!destination || destinationStride < width_ || along.size() < std::size_t(sourceHeight_) * width_ * 4) return;
    if (!Clip(firstRow, endRow, firstColumn, endColumn)) return;
    const int count = endColumn - firstColumn;
    const auto lanes = [&](int row) { return along.data() + (std::size_t(row) * width_ + firstColumn) * 4; };
    for (int y = firstRow; y < endRow; ++y) {
        const Sample& r = rows_[y];
        std::uint32_t* out = destination + std::size_t(y) * destinationStride + firstColumn;
        if (r.weight == 0)
            LanesToPixels(lanes(r.from), count, out);
        else
            MixRows(lanes(r.from), lanes(r.next), r.weight, count, out);
    }
}

void BilinearStretch::All(const std::uint32_t* source, int sourceStride, std::uint32_t* destination,
                          int destinationStride, int bands) const {
    // No more bands than rows, so none is empty; a height of 0 falls back to one band.
    bands = std::clamp(bands, 1, std::max(1, height_));
    if (bands == 1) {
        Rows(source, sourceStride, destination, destinationStride, 0, height_);
        return;
    }
    // Each band ends where the next begins: 10 rows in 4 bands split as 0-2, 2-5, 5-7 and 7-10,
    // ends excluded. Threads thus write separate rows, and each Rows call has its own buffers. The
    // source must not overlap the destination, as it is read throughout.
    Kestrix::Panel::StandardBandThreads().RunAll(bands, [&](int band) {
        Rows(source, sourceStride, destination, destinationStride, band * height_ / bands,
             (band + 1) * height_ / bands);
    });
}

}  // namespace pv
