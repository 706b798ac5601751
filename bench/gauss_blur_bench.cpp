// Times CGaussBlurFilter<double>::Filter against OpenCV's cv::GaussianBlur on a
// 1920 x 1080 32-bit buffer at equal sigma, kernel size, border rule and thread count,
// after checking that the filter's output is the plain tap-by-tap blur's, byte for
// byte; then prints the ratio of the two times for each case.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ui/drawing/gauss_blur_filter.h"
#include "ui/drawing/gauss_blur_reference.h"

namespace {

using Kestrix::Panel::CGaussBlurFilter;
using Bytes = std::vector<std::uint8_t>;

// Checks first and measures afterwards: main returns 1 before any benchmark is registered if
// OutputsUnchanged finds a difference. BenchFilter and BenchOpenCv then get the same Case values
// and the same cached pictures. The aggregates of five repetitions reach MedianReporter, which
// stores each median under its benchmark's name, and the closing table finds both sides by
// building the names again with CaseName. A name built differently in the two places would drop
// its row without a message.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kSigmas[] = {1.0, 3.0, 6.0};
constexpr int kThreads[] = {1, 8};

// Two kinds of picture: fine grain everywhere (as in a photograph), and a smooth one
// of flat patches, ramps and slow waves (as in a drawn page or a gradient wallpaper),
// whose sums often land on whole numbers and then take the exact double sums.
enum class Picture { kGrain, kSmooth };

const char* Name(Picture picture) { return picture == Picture::kGrain ? "grain" : "smooth"; }

// Each picture is built on the first call that reaches this function and then shared by reference,
// so the blurs must write to buffers of their own.
const Bytes& PictureBytes(Picture picture) {
    static const Bytes grain = [] {
        Bytes image(std::size_t(kWidth) * kHeight * 4);
        // The standard fixes this generator's sequence for a given seed, so the grain is the same
        // on every machine.
        std::mt19937 random(1);
        for (auto& byte : image) byte = static_cast<std::uint8_t>(random());
        return image;
    }();
    static const Bytes smooth = [] {
        Bytes image(std::size_t(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                std::uint8_t* p = &image[(std::size_t(y) * kWidth + x) * 4];
                for (int c = 0; c < 3; ++c) {
                    const double wave = 128 + 100 * std::sin(x * 0.01 + c) * std::cos(y * 0.013);
                    // Every third tile of 300 x 200 pixels is flat: the tile at 0, 0 has the sum
                    // 0, and the one at 600, 200 has 2 + 1 = 3. Their channels hold 0, 40 and 80.
                    // Elsewhere the wave lies between 28 and 228, so the cast to a byte needs no
                    // clamp.
                    p[c] = (x / 300 + y / 200) % 3 == 0 ? static_cast<std::uint8_t>(40 * c) : static_cast<std::uint8_t>(wave);
                }
                p[3] = 255;
            }
        }
        return image;
    }();
    return picture == Picture::kGrain ? grain : smooth;
}

// Three sigmas, rounded to the nearest whole number and at least 1: sigma 1, 3 and 6 give 3, 9 and
// 18, hence kernels of 7, 19 and 37 taps.
int Radius(double sigma) { return std::max(1, static_cast<int>(3.0 * sigma + 0.5)); }

// Both the check and the benchmark set up their filters here, so the settings that are timed are
// the ones whose output was compared.
void Configure(CGaussBlurFilter<double>& filter, double sigma, int threads) {
    filter.Init(sigma);
    filter.multithread = threads > 1 ? 1 : 0;
    filter.threadCount = threads;
}

struct Case {
    Picture picture;
    double sigma;
    int threads;
};

// The name is also the key of the medians, so it has to differ for each case. snprintf would cut a
// longer name to 95 characters, and two names cut alike would share one entry.
std::string CaseName(const char* who, const Case& c) {
    char name[96];
    std::snprintf(name, sizeof name, "%s/%s/sigma:%g/threads:%d", who, Name(c.picture), c.sigma, c.threads);
    return name;
}

void BenchFilter(benchmark::State& state, Case c) {
    const Bytes& source = PictureBytes(c.picture);
    // Allocated before the loop, so the timed part holds only the filter call and the two compiler
    // barriers.
    Bytes out(source.size());
    CGaussBlurFilter<double> filter;
    Configure(filter, c.sigma, c.threads);
    for (auto _ : state) {
        filter.Filter(source.data(), out.data(), kWidth, kHeight, 32);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void BenchOpenCv(benchmark::State& state, Case c) {
    // OpenCV keeps this count for the whole process, so each run sets it again and does not
    // inherit the last case's value.
    cv::setNumThreads(c.threads);
    const Bytes& source = PictureBytes(c.picture);
    // The Mat wraps the shared picture without copying it. The const_cast is needed for the
    // constructor only; the blur reads this Mat and writes to the other.
    const cv::Mat in(kHeight, kWidth, CV_8UC4, const_cast<std::uint8_t*>(source.data()));
    cv::Mat out(kHeight, kWidth, CV_8UC4);
    const int size = 2 * Radius(c.sigma) + 1;
    for (auto _ : state) {
        cv::GaussianBlur(in, out, cv::Size(size, size), c.sigma, c.sigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
        benchmark::ClobberMemory();
    }
}

// Keeps the median real time of every benchmark besides showing the usual table.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}
    // Each batch carries several aggregates, such as mean and deviation, and only the median is
    // stored. The key is function_name, because the full printed name also gains suffixes for
    // options such as real time. The call to the base class keeps the usual table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// The filter's output against the plain blur, for every picture and sigma.
bool OutputsUnchanged() {
    bool same = true;
    for (const Picture picture : {Picture::kGrain, Picture::kSmooth}) {
        const Bytes& source = PictureBytes(picture);
        for (const double sigma : kSigmas) {
            Bytes expected = source, actual = source;
            // One reference result serves all thread counts, since splitting the work must not
            // change a byte.
            gauss_reference::Blur(sigma, source.data(), expected.data(), kWidth, kHeight, 32);
            for (const int threads : kThreads) {
                CGaussBlurFilter<double> filter;
                Configure(filter, sigma, threads);
                filter.Filter(source.data(), actual.data(), kWidth, kHeight, 32);
                const bool equal = actual == expected;
                std::printf("results unchanged, %s, sigma %g, %d thread(s): %s\n", Name(picture), sigma, threads,
                            equal ? "byte-identical to the plain blur" : "DIFFERENT");
                // A mismatch does not end the loops, so the printout covers all 12 combinations
                // and shows which of them differ.
                same = same && equal;
            }
        }
    }
    return same;
}

const char* VectorName() {
    switch (Kestrix::Panel::GaussBlurVectorsInUse()) {
    case Kestrix::Panel::GaussBlurVectors::kAvx512: return "AVX-512";
    case Kestrix::Panel::GaussBlurVectors::kAvx2: return "AVX2";
    case Kestrix::Panel::GaussBlurVectors::kSse2: return "SSE2";
    case Kestrix::Panel::GaussBlurVectors::kPortable: break;
    }
    return "portable";
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argc and argv, and has to come before the benchmarks
    // are run.
    benchmark::Initialize(&argc, argv);
    std::printf("filter vectors: %s; OpenCV %s\n", VectorName(), CV_VERSION);
    if (!OutputsUnchanged()) return 1;

    std::vector<Case> cases;
    for (const Picture picture : {Picture::kGrain, Picture::kSmooth})
        for (const int threads : kThreads)
            for (const double sigma : kSigmas) cases.push_back({picture, sigma, threads});
    for (const Case& c : cases) {
        for (const bool ours : {true, false}) {
            // Real time is measured because the calling thread's processor time would leave out
            // work done on other threads.
            benchmark::RegisterBenchmark(CaseName(ours ? "filter" : "opencv", c).c_str(), ours ? BenchFilter : BenchOpenCv, c)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nmedian real time, filter / OpenCV (target: at most 2.0 at equal thread count)\n");
    std::printf("%-8s %6s %8s %11s %11s %7s\n", "picture", "sigma", "threads", "filter ms", "OpenCV ms", "ratio");
    for (const Case& c : cases) {
        const auto ours = reporter.medians.find(CaseName("filter", c));
        const auto theirs = reporter.medians.find(CaseName("opencv", c));
        if (ours == reporter.medians.end() || theirs == reporter.medians.end()) continue;  // filtered out
        // The ratio is the filter's time over OpenCV's: 6 ms against 4 ms prints 1.50, so a
        // smaller number favours the filter.
        std::printf("%-8s %6g %8d %11.3f %11.3f %7.2f\n", Name(c.picture), c.sigma, c.threads, ours->second,
                    theirs->second, ours->second / theirs->second);
    }
    benchmark::Shutdown();
    return 0;
}
