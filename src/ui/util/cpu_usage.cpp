#include "ui/util/cpu_usage.h"

#include <windows.h>
#include <pdh.h>

#include "ui/util/windows_version.h"

namespace {

PDH_RAW_COUNTER gPreviousCpuSample{};
int gCpuFirstCall = 1;

}  // namespace

int GetCpuUsagePercent() {
    PDH_HQUERY query = nullptr;
    if (PdhOpenQueryW(nullptr, 0, &query) != ERROR_SUCCESS) return 0;
    const wchar_t* path = gLegacyWindows ? L"\\Processor Information(_Total)\\% Processor Time"
                                         : L"\\Processor Information(_Total)\\% Processor Utility";
    PDH_HCOUNTER counter = nullptr;
    int result = 0;
    PDH_RAW_COUNTER sample{};
    if (PdhAddEnglishCounterW(query, path, 0, &counter) == ERROR_SUCCESS &&
        PdhCollectQueryData(query) == ERROR_SUCCESS &&
        PdhGetRawCounterValue(counter, nullptr, &sample) == ERROR_SUCCESS) {
        if (gCpuFirstCall) {
            gCpuFirstCall = 0;
        } else {
            PDH_FMT_COUNTERVALUE value{};
            if (PdhCalculateCounterFromRawValue(counter, PDH_FMT_DOUBLE, &sample, &gPreviousCpuSample, &value) ==
                ERROR_SUCCESS) {
                result = static_cast<int>(value.doubleValue);
                if (result > 100) result = 100;
                if (result < 0) result = 0;
            }
        }
        gPreviousCpuSample = sample;
    } else if (gCpuFirstCall) {
        gCpuFirstCall = 0;
    }
    PdhCloseQuery(query);
    return result;
}
