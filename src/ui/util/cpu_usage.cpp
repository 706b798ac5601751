/*
 * Measures processor load as the change between two samples, so each call compares its reading
 * with the one kept from the call before. A performance counter is tried first, and the system's
 * idle and busy times stand in when it fails or reads 0 or less. Both baselines live in globals
 * without a lock, and the first-call flag decides whether they may be used yet.
 */
#include "ui/util/cpu_usage.h"

#include <windows.h>
#include <pdh.h>

#include "ui/util/windows_version.h"

unsigned char gCpuSamplerFirstUse = 1;

namespace {

PDH_RAW_COUNTER gPreviousCpuSample{};
int gCpuFirstCall = 1;

// The system's own idle and busy times, for where the counter is missing or reads 0.
struct SystemTimes {
    ULONGLONG idle = 0, total = 0;
};
SystemTimes gPreviousSystemTimes;

ULONGLONG Ticks(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

bool ReadSystemTimes(SystemTimes& out) {
    FILETIME idle{}, kernel{}, user{};
    if (!GetSystemTimes(&idle, &kernel, &user)) return false;
    out.idle = Ticks(idle);
    out.total = Ticks(kernel) + Ticks(user);  // kernel time includes the idle time
    return true;
}

// Share of the interval not spent idle: if total grows by 1000 and idle by 750, the result is 25.
// Totals that stand still or run backwards give 0, which also prevents a division by zero.
int SystemTimesPercent(const SystemTimes& now, const SystemTimes& before) {
    if (now.total <= before.total || now.idle < before.idle) return 0;
    const ULONGLONG total = now.total - before.total, idle = now.idle - before.idle;
    if (idle >= total) return 0;
    return static_cast<int>((total - idle) * 100 / total);
}

// The counter's reading against the previous one, or -1.
int CounterPercent(bool first) {
    PDH_HQUERY query = nullptr;
    if (PdhOpenQueryW(nullptr, 0, &query) != ERROR_SUCCESS) return -1;
    const wchar_t* path = gLegacyWindows ? L"\\Processor Information(_Total)\\% Processor Time"
                                         : L"\\Processor Information(_Total)\\% Processor Utility";
    PDH_HCOUNTER counter = nullptr;
    PDH_RAW_COUNTER sample{};
    int result = -1;
    if (PdhAddEnglishCounterW(query, path, 0, &counter) == ERROR_SUCCESS &&
        PdhCollectQueryData(query) == ERROR_SUCCESS &&
        PdhGetRawCounterValue(counter, nullptr, &sample) == ERROR_SUCCESS) {
        PDH_FMT_COUNTERVALUE value{};
        // The counter is a rate and needs two raw samples; on a first call the sample is only
        // stored and the result stays -1.
        if (!first && PdhCalculateCounterFromRawValue(counter, PDH_FMT_DOUBLE, &sample, &gPreviousCpuSample,
                                                      &value) == ERROR_SUCCESS)
            result = static_cast<int>(value.doubleValue);
        gPreviousCpuSample = sample;
    }
    PdhCloseQuery(query);
    return result;
}

}  // namespace

int GetCpuUsagePercent() {
    const bool first = gCpuFirstCall != 0;
    gCpuFirstCall = 0;
    int result = CounterPercent(first);
    SystemTimes now;
    const bool haveTimes = ReadSystemTimes(now);
    if (!first && result <= 0 && haveTimes) result = SystemTimesPercent(now, gPreviousSystemTimes);
    // Stored on every call, even when the counter worked, so a later fallback covers just the last
    // interval.
    if (haveTimes) gPreviousSystemTimes = now;
    if (first || result < 0) return 0;
    // The utility counter can exceed 100 when the processor runs above its nominal speed.
    return result > 100 ? 100 : result;
}

void ResetCpuSampler() { gCpuFirstCall = 1; }
