/*
 * Finds the fastest search path that both the build and the processor support, and lists and names
 * the paths.
 */
#include "core/engine/TextScan.h"

namespace {

// All four processor features are required, because the AVX2 functions are compiled for all four
// and may use instructions of each.
ScanPath DetectBestScanPath() {
#ifdef TALLIX_SCAN_AVX2
    // Also false where the system does not keep the AVX registers across a task switch.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
        __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt")) {
        return ScanPath::kAvx2;
    }
#endif
#ifdef TALLIX_SCAN_SSE2
    return ScanPath::kSse2;
#else
    return ScanPath::kWord;
#endif
}

}  // namespace

ScanPath BestScanPath() {
    // The processor is queried once, on the first call, even when several threads call at the same
    // time.
    static const ScanPath best = DetectBestScanPath();
    return best;
}

std::vector<ScanPath> RunnableScanPaths() {
    std::vector<ScanPath> paths = {ScanPath::kScalar, ScanPath::kWord};
#ifdef TALLIX_SCAN_SSE2
    paths.push_back(ScanPath::kSse2);
#endif
    // BestScanPath gives kAvx2 only where that path is compiled in, so this needs no #ifdef; added
    // last, it keeps the order slowest first.
    if (BestScanPath() == ScanPath::kAvx2) paths.push_back(ScanPath::kAvx2);
    return paths;
}

const char* ScanPathName(ScanPath path) {
    switch (path) {
        case ScanPath::kScalar:
            return "scalar";
        case ScanPath::kWord:
            return "word";
        case ScanPath::kSse2:
            return "sse2";
        case ScanPath::kAvx2:
            return "avx2";
    }
    return "?";
}
