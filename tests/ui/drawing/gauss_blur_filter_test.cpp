/*
 * Holds the Gaussian blur to a plain reference blur, byte for byte, across sigmas, pixel sizes,
 * pictures, vector kinds and thread counts. MakePicture builds the source, Blurred and
 * ReferenceBlurred blur it into equally prefilled buffers, and FirstDifference reports where they
 * part. Other tests cover the kernel, refused calls, the splitting into bands, the thread pool and
 * the band workers called directly. The limit on vector kinds is shared state, so the fixture that
 * lowers it raises it again afterwards.
 */
#include "ui/drawing/gauss_blur_filter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ui/drawing/gauss_blur_reference.h"

namespace Kestrix::Panel {

// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// enum's own namespace; elsewhere failures would show the value's raw bytes.
void PrintTo(GaussBlurVectors vectors, std::ostream* out) {
    *out << (vectors == GaussBlurVectors::kAvx512 ? "AVX-512"
             : vectors == GaussBlurVectors::kAvx2 ? "AVX2"
             : vectors == GaussBlurVectors::kSse2 ? "SSE2"
                                                  : "portable");
}

}  // namespace Kestrix::Panel

namespace {

using Kestrix::Panel::CGaussBlurFilter;
using Kestrix::Panel::GaussBlurBand;
using Kestrix::Panel::GaussBlurVectors;
using Bytes = std::vector<std::uint8_t>;

// Pictures chosen for the sums they make: noise is decided by the integer sums, flat
// patches and straight ramps give sums that land on whole numbers (the defined sums
// must be taken again), bright greens meet the bump's ceiling at 255.
enum class Picture { kNoise, kFlat, kRamp, kBright, kPhoto };

const char* Name(Picture picture) {
    switch (picture) {
    case Picture::kNoise: return "noise";
    case Picture::kFlat: return "flat";
    case Picture::kRamp: return "ramp";
    case Picture::kBright: return "bright";
    case Picture::kPhoto: return "photo";
    }
    return "?";
}

// The picture's bytes; padding and fourth bytes are noise, as the blur must not care.
Bytes MakePicture(Picture picture, int width, int rows, int bitsPerPixel, unsigned seed) {
    // Rows may be longer than width times pixel size, so pixels are addressed through the stride.
    const int stride = gauss_reference::Stride(width, bitsPerPixel);
    const int bpp = bitsPerPixel / 8;
    Bytes image(static_cast<std::size_t>(stride) * rows);
    std::mt19937 random(seed);
    // The whole buffer starts as noise, padding included. That is why the noise picture has
    // nothing more to do below, and why the fixed seed makes a failure repeatable.
    for (auto& byte : image) byte = static_cast<std::uint8_t>(random());
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            // Colour channels stop at three, so the fourth byte of a 32-bit pixel keeps its noise.
            for (int c = 0; c < std::min(bpp, 3); ++c) {
                std::uint8_t& v = image[static_cast<std::size_t>(y) * stride + x * bpp + c];
                switch (picture) {
                case Picture::kNoise: break;
                // The channels get 90, 130 and 170, so a mix-up between them would show.
                case Picture::kFlat: v = static_cast<std::uint8_t>(90 + 40 * c); break;
                case Picture::kRamp: v = static_cast<std::uint8_t>((x + 2 * y + 7 * c) % 256); break;
                // Values from 253 to 255 lie close enough to the ceiling for green to be capped.
                case Picture::kBright: v = static_cast<std::uint8_t>(255 - random() % 3); break;
                case Picture::kPhoto:
                    // Flat squares of 16 pixels lie in diagonals across a smooth wave, which gives
                    // sharp edges next to soft slopes. The wave stays between 28 and 228, so the
                    // cast cannot overflow.
                    v = (x / 16 + y / 16) % 3 == 0
                            ? static_cast<std::uint8_t>(40 * c)
                            : static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.05 + c) * std::cos(y * 0.07));
                    break;
                }
            }
        }
    }
    return image;
}

// Where two images first differ, for a readable failure.
std::string FirstDifference(const Bytes& actual, const Bytes& expected) {
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(actual[i]) + " instead of " +
                   std::to_string(expected[i]);
    }
    // An empty string stands for equal images, which lets the tests compare against "" and print
    // the text on failure.
    return actual.size() == expected.size() ? "" : "sizes differ";
}

// Blurs with the filter into a destination prefilled with noise, so that bytes it must
// not write are checked too.
Bytes Blurred(const Bytes& source, double sigma, int width, int height, int bitsPerPixel, int threads) {
    Bytes out(source.size());
    // The seed must be the same as in ReferenceBlurred: bytes that neither blur writes then hold
    // equal noise, and a stray write shows as a difference.
    std::mt19937 random(99);
    for (auto& byte : out) byte = static_cast<std::uint8_t>(random());
    CGaussBlurFilter<double> filter;
    filter.Init(sigma);
    // Both fields are set because the flag decides about threading and the count alone does not
    // turn it on.
    filter.multithread = threads > 1 ? 1 : 0;
    filter.threadCount = threads;
    EXPECT_TRUE(filter.Filter(source.data(), out.data(), width, height, bitsPerPixel));
    return out;
}

// Gives the expected image for Blurred, with the same prefill, so padding and fourth bytes can be
// compared too.
Bytes ReferenceBlurred(const Bytes& source, double sigma, int width, int height, int bitsPerPixel) {
    Bytes out(source.size());
    std::mt19937 random(99);
    for (auto& byte : out) byte = static_cast<std::uint8_t>(random());
    gauss_reference::Blur(sigma, source.data(), out.data(), width, height, bitsPerPixel);
    return out;
}

TEST(GaussBlurKernel, RadiusFromSigmaAndWeightsSummingToOne) {
    const struct {
        double sigma;
        int radius;
    } cases[] = {{0.1, 1}, {1.0, 3}, {3.0, 9}, {6.0, 18}, {2.5, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sigma);
        CGaussBlurFilter<double> filter;
        ASSERT_TRUE(filter.BuildKernel(c.sigma));
        ASSERT_EQ(filter.Radius(), c.radius);
        EXPECT_EQ(filter.Sigma(), c.sigma);
        const double* k = filter.Kernel();
        // The kernel stores the centre and one side. The other side mirrors it, so each side
        // weight counts twice in the total.
        double total = k[0];
        for (int i = 1; i <= c.radius; ++i) {
            EXPECT_LT(k[i], k[i - 1]);
            total += 2.0 * k[i];
        }
        EXPECT_NEAR(total, 1.0, 1e-12);
        const std::vector<double> plain = gauss_reference::Kernel(c.sigma);
        // The weights must be equal to the last bit. The blur truncates its sums, so a tiny
        // difference could turn a whole number into the one below.
        for (int i = 0; i <= c.radius; ++i) EXPECT_EQ(k[i], plain[i]) << "weight " << i;
    }
}

TEST(GaussBlurKernel, NoKernelForSigmaAtOrBelowZero) {
    // NaN fails every comparison, so a plain test for sigma <= 0 would let it through. 1e300 is
    // positive, but three times it is far too large for an int radius.
    for (const double sigma : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        SCOPED_TRACE(sigma);
        CGaussBlurFilter<double> filter;
        // A valid kernel comes first, so the test also shows that a failed BuildKernel drops the
        // old one instead of leaving it in use.
        filter.Init(1.0);
        EXPECT_FALSE(filter.BuildKernel(sigma));
        EXPECT_EQ(filter.Kernel(), nullptr);
        EXPECT_EQ(filter.Radius(), -1);
        Bytes pixels(16, 7);
        Bytes out(16, 1);
        EXPECT_FALSE(filter.Filter(pixels.data(), out.data(), 4, 1, 32));
        // A refused Filter call must not have touched the destination.
        EXPECT_EQ(out, Bytes(16, 1));
    }
}

TEST(GaussBlurKernel, NewAndResetFiltersHaveNothingPrepared) {
    CGaussBlurFilter<double> filter;
    // -1 marks "nothing prepared"; 0 would read as a kernel of the centre weight alone.
    EXPECT_EQ(filter.Radius(), -1);
    EXPECT_EQ(filter.Sigma(), -1.0);
    EXPECT_EQ(filter.Kernel(), nullptr);
    EXPECT_EQ(filter.multithread, 0);
    EXPECT_EQ(filter.threadCount, 0);
    EXPECT_EQ(filter.userData, nullptr);
    filter.Init(2.0);
    ASSERT_NE(filter.Kernel(), nullptr);
    filter.Reset();
    EXPECT_EQ(filter.Radius(), -1);
    EXPECT_EQ(filter.Sigma(), -1.0);
    EXPECT_EQ(filter.Kernel(), nullptr);
}

TEST(GaussBlurFilter, RefusesBadCallsAndLeavesTheDestination) {
    // 64 bytes are exactly 4 x 4 pixels of 32 bits, so in most rows a single argument is wrong and
    // must be the reason for the refusal.
    Bytes pixels(64, 50);
    const struct {
        const char* what;
        bool prepared;
        const std::uint8_t* source;
        bool destination;
        int width, height, bits;
    } cases[] = {
        {"16 bits per pixel", true, pixels.data(), true, 4, 4, 16},
        {"0 bits per pixel", true, pixels.data(), true, 4, 4, 0},
        {"null source", true, nullptr, true, 4, 4, 32},
        {"null destination", true, pixels.data(), false, 4, 4, 32},
        {"not prepared", false, pixels.data(), true, 4, 4, 32},
        {"negative width", true, pixels.data(), true, -4, 4, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGaussBlurFilter<double> filter;
        if (c.prepared) filter.Init(1.0);
        Bytes out(64, 3);
        // For the null destination, out is not passed at all, and the check after the call holds
        // trivially.
        EXPECT_FALSE(filter.Filter(c.source, c.destination ? out.data() : nullptr, c.width, c.height, c.bits));
        EXPECT_EQ(out, Bytes(64, 3));
    }
}

// A width or height of zero counts as success, unlike a negative width. Threading is on, so the
// split into bands must cope with having no rows.
TEST(GaussBlurFilter, EmptyImagesHaveNothingToBlur) {
    CGaussBlurFilter<double> filter;
    filter.Init(1.0);
    filter.multithread = 1;
    filter.threadCount = 4;
    Bytes pixels(16, 50);
    Bytes out(16, 3);
    EXPECT_TRUE(filter.Filter(pixels.data(), out.data(), 0, 4, 32));
    EXPECT_TRUE(filter.Filter(pixels.data(), out.data(), 4, 0, 32));
    EXPECT_EQ(out, Bytes(16, 3));
}

// Every kind of vector code the processor has, held against the plain sums.
class GaussBlurExactness : public testing::TestWithParam<GaussBlurVectors> {
protected:
    void SetUp() override {
        // The limit is an upper bound: a processor without the requested kind falls back to
        // another one. The comparison notices this and skips, as the test would otherwise pass
        // under the wrong name.
        Kestrix::Panel::LimitGaussBlurVectors(GetParam());
        if (Kestrix::Panel::GaussBlurVectorsInUse() != GetParam()) GTEST_SKIP() << "not on this processor";
    }
    // The limit outlives the test, so it goes back to the highest kind; later tests would
    // otherwise run with the lower one.
    void TearDown() override { Kestrix::Panel::LimitGaussBlurVectors(GaussBlurVectors::kAvx512); }
};

// The odd widths leave pixels over after whole vectors, and several images are smaller than the
// radius, so that taps fall outside on both sides at once. At sigma 6 the radius is 18, while the
// 3 x 5 image has five rows.
TEST_P(GaussBlurExactness, SmallImagesMatchThePlainSumsByteForByte) {
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {3, 5}, {17, 2}, {33, 9}, {47, 6}, {70, 21}, {100, -12}};
    for (const double sigma : {0.1, 1.0, 2.5, 3.0, 6.0}) {
        for (const int bits : {8, 24, 32}) {
            for (const auto& size : sizes) {
                for (const Picture picture :
                     {Picture::kNoise, Picture::kFlat, Picture::kRamp, Picture::kBright, Picture::kPhoto}) {
                    // A negative height is a valid argument with the same number of rows. The
                    // buffer is sized by its absolute value, but both blurs receive the sign.
                    const int rows = std::abs(size.height);
                    const Bytes source = MakePicture(picture, size.width, rows, bits, size.width * 31 + rows);
                    const Bytes expected = ReferenceBlurred(source, sigma, size.width, size.height, bits);
                    // Four threads meet images of one or two rows here, where there are fewer rows
                    // than threads.
                    for (const int threads : {1, 4}) {
                        const Bytes actual = Blurred(source, sigma, size.width, size.height, bits, threads);
                        ASSERT_EQ(FirstDifference(actual, expected), "")
                            << "sigma " << sigma << ", " << bits << " bpp, " << size.width << " x " << size.height
                            << ", " << Name(picture) << ", " << threads << " threads";
                    }
                }
            }
        }
    }
}

// At 320 x 180 with eight threads the bands are higher than the radius, so most rows read from
// their own band and those at its edges from the neighbours.
TEST_P(GaussBlurExactness, LargerFramesMatchThePlainSumsByteForByte) {
    for (const double sigma : {1.0, 3.0, 6.0}) {
        for (const Picture picture : {Picture::kNoise, Picture::kPhoto, Picture::kRamp}) {
            const Bytes source = MakePicture(picture, 320, 180, 32, 5);
            const Bytes expected = ReferenceBlurred(source, sigma, 320, 180, 32);
            ASSERT_EQ(FirstDifference(Blurred(source, sigma, 320, 180, 32, 8), expected), "")
                << "sigma " << sigma << ", " << Name(picture);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllVectorKinds, GaussBlurExactness,
                         testing::Values(GaussBlurVectors::kPortable, GaussBlurVectors::kSse2, GaussBlurVectors::kAvx2,
                                         GaussBlurVectors::kAvx512),
                         [](const testing::TestParamInfo<GaussBlurVectors>& kind) {
                             // Test names may hold just letters, digits and underscores, so the
                             // "AVX-512" of PrintTo cannot serve here.
                             switch (kind.param) {
                             case GaussBlurVectors::kPortable: return std::string("Portable");
                             case GaussBlurVectors::kSse2: return std::string("Sse2");
                             case GaussBlurVectors::kAvx2: return std::string("Avx2");
                             case GaussBlurVectors::kAvx512: return std::string("Avx512");
                             }
                             return std::string("Unknown");
                         });

// The result of one thread is the expected image, without the reference blur. The other tests tie
// small and medium images to the reference; this one carries the agreement to a full frame.
TEST(GaussBlurFilter, ThreadedAndSingleThreadedResultsAreByteIdentical) {
    for (const double sigma : {1.0, 6.0}) {
        const Bytes source = MakePicture(Picture::kPhoto, 1920, 1080, 32, 1);
        const Bytes single = Blurred(source, sigma, 1920, 1080, 32, 1);
        for (const int threads : {3, 4, 8}) {
            EXPECT_EQ(FirstDifference(Blurred(source, sigma, 1920, 1080, 32, threads), single), "")
                << "sigma " << sigma << ", " << threads << " threads";
        }
    }
}

// Runs the bands itself and counts them.
class CountingBandThreads : public Kestrix::Panel::IBandThreads {
public:
    // Runs the bands in order on the calling thread, which keeps the contract of returning after
    // the last band and makes the counts exact without locks.
    void RunAll(int count, const std::function<void(int band)>& job) override {
        ++calls;
        bands = count;
        for (int band = 0; band < count; ++band) job(band);
    }
    int calls = 0;
    int bands = 0;
};

TEST(GaussBlurFilter, SplitsRowsIntoAtMostOneBandPerRow) {
    // Three rows with four threads give three bands, and ten rows give four. One thread, a cleared
    // flag or a single row must not reach the band threads, so both counts stay 0. A threaded blur
    // makes one RunAll call for the whole image.
    const struct {
        int rows;
        std::uint8_t multithread;
        int threads;
        int calls, bands;
    } cases[] = {{3, 1, 4, 1, 3}, {10, 1, 4, 1, 4}, {10, 1, 1, 0, 0}, {10, 0, 4, 0, 0}, {1, 1, 8, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, flag " << int(c.multithread) << ", " << c.threads);
        const Bytes source = MakePicture(Picture::kNoise, 9, c.rows, 32, 3);
        CGaussBlurFilter<double> filter;
        filter.Init(1.0);
        CountingBandThreads threads;
        // The filter keeps a pointer to this object, so it must live until Filter has returned.
        filter.bandThreads = &threads;
        filter.multithread = c.multithread;
        filter.threadCount = c.threads;
        Bytes out = MakePicture(Picture::kNoise, 9, c.rows, 32, 4);
        // The copy carries the prefill into the expected image. The fourth bytes, which the blur
        // leaves alone, therefore match.
        Bytes expected = out;
        gauss_reference::Blur(1.0, source.data(), expected.data(), 9, c.rows, 32);
        // The pixels are compared in every case, so a band left out or run over the wrong rows
        // fails even if the counts are right.
        ASSERT_TRUE(filter.Filter(source.data(), out.data(), 9, c.rows, 32));
        EXPECT_EQ(threads.calls, c.calls);
        EXPECT_EQ(threads.bands, c.bands);
        EXPECT_EQ(FirstDifference(out, expected), "");
    }
}

// The kept workers run every band once per call, on other threads than the caller's,
// also when two threads blur at the same time.
TEST(StandardBandThreads, RunsEveryBandOnceAndReturnsWhenAllHaveFinished) {
    // The reference is to a shared pool, so both threads below hand their jobs to the same
    // workers.
    auto& pool = Kestrix::Panel::StandardBandThreads();
    const auto runs = [&pool](int rounds, bool& right) {
        for (int round = 0; round < rounds; ++round) {
            // Counts run from 1 to 8 and start over, so the pool keeps switching between few and
            // many bands.
            const int count = 1 + round % 8;
            std::vector<std::atomic<int>> seen(count);
            // The counters are atomic because bands may run on different threads. They are local
            // to the round, so a RunAll that returned early would leave a worker writing to a dead
            // vector.
            pool.RunAll(count, [&](int band) { seen[band].fetch_add(1); });
            // A 0 means a lost band or an early return, and a 2 means that a band was handed out
            // twice.
            for (auto& times : seen) right = right && times.load() == 1;
        }
    };
    // Each thread has its own result, so neither needs a lock. The join comes before rightThere is
    // read.
    bool rightHere = true, rightThere = true;
    std::thread other([&] { runs(200, rightThere); });
    runs(200, rightHere);
    other.join();
    EXPECT_TRUE(rightHere);
    EXPECT_TRUE(rightThere);

    // A band the caller holds waits for a worker to take the other one: however busy the
    // machine, the caller does not run every band itself.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> elsewhere{false};
    pool.RunAll(2, [&](int) {
        if (std::this_thread::get_id() != caller) {
            elsewhere = true;
            return;
        }
        // The caller gives up after 10000 waits of at least a millisecond, so a pool without
        // working threads fails the test instead of hanging it.
        for (int waited = 0; !elsewhere && waited < 10000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_TRUE(elsewhere);
}

// Source and destination are the same buffer, so the filter must not read pixels that it has
// already overwritten. The expected image starts as a copy of the source, because in place the
// fourth bytes keep the source's values.
TEST(GaussBlurFilter, BlursInPlaceAsIntoAnotherBuffer) {
    const Bytes source = MakePicture(Picture::kPhoto, 64, 48, 32, 8);
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        Bytes expected = source;
        gauss_reference::Blur(3.0, source.data(), expected.data(), 64, 48, 32);
        Bytes image = source;
        CGaussBlurFilter<double> filter;
        filter.Init(3.0);
        filter.multithread = threads > 1;
        filter.threadCount = threads;
        // With four threads a band also reads rows that belong to its neighbours, which makes
        // overwriting too early more likely to show.
        ASSERT_TRUE(filter.Filter(image.data(), image.data(), 64, 48, 32));
        EXPECT_EQ(FirstDifference(image, expected), "");
    }
}

TEST(GaussBlurFilter, ReportsProgressHalfwayAndAtTheEnd) {
    struct Log {
        std::vector<int> percents;
        int polls = 0;
    } log;
    CGaussBlurFilter<double> filter;
    // Without callbacks both calls return false, and nothing may be called through an empty
    // pointer.
    EXPECT_FALSE(filter.ReportProgress(10, 0));
    EXPECT_FALSE(filter.Poll());
    filter.userData = &log;
    // The lambda captures nothing; the log reaches it through userData, which the filter hands on.
    filter.progressCallback = [](Kestrix::Panel::IFilter*, void* userData, int percent, int) {
        static_cast<Log*>(userData)->percents.push_back(percent);
        return true;
    };
    filter.pollCallback = [](Kestrix::Panel::IFilter*) { return true; };
    EXPECT_TRUE(filter.Poll());
    filter.Init(1.0);
    const Bytes source = MakePicture(Picture::kNoise, 8, 8, 32, 2);
    Bytes out(source.size());
    ASSERT_TRUE(filter.Filter(source.data(), out.data(), 8, 8, 32));
    // The whole list is compared, so extra, missing or swapped reports fail as well.
    EXPECT_EQ(log.percents, (std::vector<int>{50, 100}));
}

// One pass of the defined blur for the rows of a band, the other rows left as they were.
Bytes ReferencePass(const Bytes& source, const Bytes& prefill, double sigma, int width, int rows, int bits,
                    bool horizontal, int first, int end) {
    // The reference pass writes all rows, so it goes to a scratch image. Just the rows from first
    // up to, but not including, end are copied over the prefill, which leaves the other rows as a
    // correct worker would.
    Bytes whole = prefill;
    gauss_reference::Pass(gauss_reference::Kernel(sigma), source.data(), whole.data(), width, rows, bits, horizontal);
    Bytes out = prefill;
    const int stride = gauss_reference::Stride(width, bits);
    std::copy(whole.begin() + first * stride, whole.begin() + end * stride, out.begin() + first * stride);
    return out;
}

TEST(GaussBlurWorker, OnePassOverOneBandOfRows) {
    for (const int bits : {8, 24, 32}) {
        for (const bool horizontal : {true, false}) {
            SCOPED_TRACE(testing::Message() << bits << " bpp, " << (horizontal ? "along rows" : "down columns"));
            // The band is rows 3 to 7 of 11. Sigma 1.5 gives a radius of 5, so down the columns
            // row 3 reaches up to row -2 and row 7 down to row 12. The worker must read outside
            // its band and clamp at the image's edges, yet write inside the band alone.
            const int width = 37, rows = 11;
            const Bytes source = MakePicture(Picture::kPhoto, width, rows, bits, 4);
            const Bytes prefill = MakePicture(Picture::kNoise, width, rows, bits, 6);
            CGaussBlurFilter<double> filter;
            filter.Init(1.5);
            GaussBlurBand band;
            band.radius = filter.Radius();
            band.kernel = filter.Kernel();
            band.source = source.data();
            band.width = width;
            // The height is that of the image, not of the band, because clamping depends on the
            // image's last row.
            band.height = rows;
            band.firstRow = 3;
            band.endRow = 8;
            band.stride = gauss_reference::Stride(width, bits);
            band.bytesPerPixel = bits / 8;
            band.horizontal = horizontal;
            Bytes out = prefill;
            band.destination = out.data();
            (bits == 8 ? Kestrix::Panel::GaussBlurWorker8 : Kestrix::Panel::GaussBlurWorker)(band);
            EXPECT_EQ(FirstDifference(out, ReferencePass(source, prefill, 1.5, width, rows, bits, horizontal, 3, 8)),
                      "");
        }
    }
}

TEST(GaussBlurWorker, BorderPixelsStandInForTapsOutsideTheImage) {
    // One 8-bit row, bright at the left end only: the taps left of it count it again.
    CGaussBlurFilter<double> filter;
    filter.Init(1.0);
    // The pointer belongs to the filter, which must outlive the calls to the worker.
    const double* k = filter.Kernel();
    Bytes row = {200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60};
    Bytes out(row.size(), 9);
    GaussBlurBand band;
    // This has to match sigma 1.0, whose kernel holds weights 0 to 3.
    band.radius = 3;
    band.kernel = k;
    band.source = row.data();
    band.destination = out.data();
    band.width = 12;
    band.height = 1;
    band.firstRow = 0;
    band.endRow = 1;
    band.stride = 12;
    band.bytesPerPixel = 1;
    band.horizontal = 1;
    Kestrix::Panel::GaussBlurWorker8(band);
    double left = 0.0, right = 0.0;
    // For the first pixel the taps from -3 to 0 all read 200, and for the last one those from 0 to
    // 3 all read 60. With a centre weight near 0.4 these four weights sum to about 0.7, so the
    // left end comes to about 140.
    for (int j = -3; j <= 3; ++j) {
        left += k[std::abs(j)] * (j <= 0 ? 200 : 0);
        right += k[std::abs(j)] * (j >= 0 ? 60 : 0);
    }
    // The 8-bit worker drops the fraction, and the cast does the same.
    EXPECT_EQ(out[0], static_cast<int>(left));
    EXPECT_EQ(out[11], static_cast<int>(right));
    EXPECT_GT(out[0], 110);  // a zero border would give 79

    // Down a column of one pixel per row: the top and bottom rows stand in the same way.
    band.horizontal = 0;
    band.width = 1;
    band.height = 12;
    band.endRow = 12;
    // Rows are padded to four bytes, so the twelve one-byte rows take 48 bytes and the last one
    // starts at byte 44. The sums are those of the row above, so left and right serve again.
    band.stride = 4;
    Bytes column(48, 0), columnOut(48, 9);
    column[0] = 200;
    column[44] = 60;
    band.source = column.data();
    band.destination = columnOut.data();
    Kestrix::Panel::GaussBlurWorker8(band);
    EXPECT_EQ(columnOut[0], static_cast<int>(left));
    EXPECT_EQ(columnOut[44], static_cast<int>(right));
}

// Green is expected one higher than the other channels, up to 255. The weights sum to one just
// within rounding, so a sum may end slightly below the whole number and lose one by truncation;
// both results are accepted.
TEST(GaussBlurWorker, UniformRowsKeepTheirValuesUpToTruncationWithGreenOneHigher) {
    for (const double sigma : {1.0, 3.0, 6.0}) {
        CGaussBlurFilter<double> filter;
        filter.Init(sigma);
        for (int v = 0; v < 256; ++v) {
            SCOPED_TRACE(testing::Message() << "sigma " << sigma << ", value " << v);
            const int width = 40;
            Bytes pixels(width * 4), out(width * 4, 0);
            for (int x = 0; x < width; ++x) {
                pixels[4 * x] = pixels[4 * x + 1] = pixels[4 * x + 2] = static_cast<std::uint8_t>(v);
                // The source's fourth byte is 17 and the destination's is 77. Finding 77
                // afterwards shows that the worker neither copies nor blurs it.
                pixels[4 * x + 3] = 17;
                out[4 * x + 3] = 77;
            }
            GaussBlurBand band;
            band.radius = filter.Radius();
            band.kernel = filter.Kernel();
            band.source = pixels.data();
            band.destination = out.data();
            band.width = width;
            band.height = 1;
            band.endRow = 1;
            band.stride = width * 4;
            band.bytesPerPixel = 4;
            band.horizontal = 1;
            Kestrix::Panel::GaussBlurWorker(band);
            // For 100 green may be 101 or 100. For 255 the cap applies, and it may be 255 or 254,
            // not wrapped round to 0.
            const int green = std::min(v + 1, 255);
            for (int x = 0; x < width; ++x) {
                ASSERT_TRUE(out[4 * x] == v || out[4 * x] == v - 1) << int(out[4 * x]);
                // Both channels have the same input, so they must also truncate the same way,
                // whichever of the two values results.
                ASSERT_EQ(out[4 * x + 2], out[4 * x]);
                ASSERT_TRUE(out[4 * x + 1] == green || out[4 * x + 1] == green - 1) << int(out[4 * x + 1]);
                ASSERT_EQ(out[4 * x + 3], 77);
            }
        }
    }
}

}  // namespace
