#pragma once

#include <cstdint>
#include <functional>

// A separable Gaussian blur over rows of 8-, 24- or 32-bit pixels (rows padded to 4
// bytes), optionally split into bands of rows that run on worker threads.
namespace Kestrix::Panel {

class IFilter;

using FilterProgressCallback = bool (*)(IFilter* filter, void* userData, int percent, int extra);
using FilterPollCallback = bool (*)(IFilter* filter);

// An image filter: prepared for a parameter, then run over whole images.
class IFilter {
public:
    IFilter() = default;
    IFilter(const IFilter&) = delete;
    IFilter& operator=(const IFilter&) = delete;
    virtual ~IFilter() = default;

    virtual void Init(const double& /*parameter*/) {}
    virtual void Reset() {}
    // The progress callback's answer, or false when none is set.
    virtual bool ReportProgress(int percent, int extra);
    // The poll callback's answer, or false when none is set.
    virtual bool Poll();
    virtual bool Filter(const std::uint8_t* /*source*/, std::uint8_t* /*destination*/, int /*width*/,
                        int /*height*/, int /*bitsPerPixel*/) {
        return false;
    }

    std::uint8_t multithread = 0;  // split the work into bands on threads
    int threadCount = 0;           // number of bands when multithread is set
    void* userData = nullptr;      // handed back to the progress callback
    FilterProgressCallback progressCallback = nullptr;
    FilterPollCallback pollCallback = nullptr;
};

// One pass over one band of rows: source rows firstRow..endRow - 1 blurred along the
// rows (horizontal) or the columns into the same rows of destination. Both images are
// `height` rows of `stride` bytes.
struct GaussBlurBand {
    int radius = 0;
    const double* kernel = nullptr;  // radius + 1 weights, the tap at offset j uses kernel[|j|]
    const std::uint8_t* source = nullptr;
    std::uint8_t* destination = nullptr;
    int width = 0;
    int height = 0;
    int firstRow = 0;
    int endRow = 0;
    int stride = 0;
    int bytesPerPixel = 0;
    std::uint8_t horizontal = 0;
};

// One pass over one band, 8 bits per pixel.
void GaussBlurWorker8(const GaussBlurBand& band);
// One pass over one band, 24 or 32 bits per pixel: blue, green and red are blurred
// (green taps count one higher below 255); a 32-bit pixel's fourth byte is not written.
void GaussBlurWorker(const GaussBlurBand& band);

// Runs the bands of a blur side by side.
class IBandThreads {
public:
    virtual ~IBandThreads() = default;
    // Runs job(0) .. job(count - 1) at once and returns when every one has finished.
    virtual void RunAll(int count, const std::function<void(int band)>& job) = 0;
};

// Worker threads kept for the run, with the calling thread taking bands too; RunAll returns
// when every band has finished.
IBandThreads& StandardBandThreads();

// The widest vector instructions the passes use: the best the processor has, unless
// lowered (so that every kind can be held against the plain sums).
enum class GaussBlurVectors { kPortable, kSse2, kAvx2, kAvx512 };
GaussBlurVectors GaussBlurVectorsInUse();
void LimitGaussBlurVectors(GaussBlurVectors widest);

template <typename T>
class CGaussBlurFilter;

template <>
class CGaussBlurFilter<double> : public IFilter {
public:
    CGaussBlurFilter() = default;
    ~CGaussBlurFilter() override;

    // Prepares the kernel for sigma (BuildKernel).
    void Init(const double& sigma) override;
    // Forgets the kernel: radius -1, sigma -1.0, no kernel.
    void Reset() override;
    // Blurs source into destination (they may be the same buffer). False, with the
    // destination untouched, for a null buffer, bits per pixel other than 8, 24 or 32,
    // a negative or too large size, no kernel or no memory; true otherwise.
    bool Filter(const std::uint8_t* source, std::uint8_t* destination, int width, int height,
                int bitsPerPixel) override;

    // radius = int(3 sigma + 0.5), at least 1; weights exp(-0.5 / sigma^2 * i^2) scaled to a
    // total of 1 over the 2 radius + 1 taps. False, with no kernel, for sigma <= 0 or NaN,
    // a radius beyond an int, or no memory.
    bool BuildKernel(double sigma);

    int Radius() const { return radius; }
    double Sigma() const { return sigma; }
    const double* Kernel() const { return kernel; }

    // Who runs the bands; null means StandardBandThreads().
    IBandThreads* bandThreads = nullptr;

private:
    int radius = -1;
    double sigma = -1.0;
    double* kernel = nullptr;  // radius + 1 weights, malloc'd
};

}  // namespace Kestrix::Panel
