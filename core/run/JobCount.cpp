/*
 * Works out how many jobs to run when the processors open to this process, not those of the
 * machine, set the bound. The processor count comes from the process's affinity mask, or from the
 * standard library when the mask gives none. On Linux the CPU quotas of the control groups then
 * lower it: their files are read as text, turned into a number of processors, and the smallest one
 * wins. Anything missing or unreadable counts as no quota. The result is capped at
 * kMostDefaultJobs.
 */
#include "core/run/JobCount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#elif defined(_WIN32)
#include <windows.h>

#include <bit>
#endif

namespace {

// After trailing newlines and spaces are cut, the whole text must be one number: "max", an empty
// text and a value too large for long long all give nullopt.
std::optional<long long> ParseInteger(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

#if defined(__linux__)

// A file that cannot be opened reads as empty, which the quota parsers take as no quota.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An absent value means no limit, not zero, so the other one wins.
std::optional<double> Smaller(std::optional<double> a, std::optional<double> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

// The tightest quota of the process's control group and those above it: a parent's limit binds
// its children too.
std::optional<double> ControlGroupQuota() {
    std::optional<double> quota;
    const std::string groups = ReadSmallFile("/proc/self/cgroup");
    std::size_t start = 0;
    while (start < groups.size()) {
        std::size_t end = groups.find('\n', start);
        if (end == std::string::npos) end = groups.size();
        const std::string_view line(groups.data() + start, end - start);
        start = end + 1;
        // "id:controllers:path"; cgroup v2 has no controllers.
        const std::size_t first = line.find(':');
        // Without a first colon, first + 1 wraps round to 0, so this search is still valid; the
        // test below rejects the line.
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        std::string path(line.substr(second + 1));
        std::vector<std::string> roots;
        if (controllers.empty()) {
            roots = {"/sys/fs/cgroup"};
        } else {
            bool cpu = false;
            // Whole names are compared, so "cpuacct" or "cpuset" does not pass for "cpu". The last
            // name ends at size(), which puts at past it and ends the loop.
            for (std::size_t at = 0; at <= controllers.size();) {
                std::size_t comma = controllers.find(',', at);
                if (comma == std::string_view::npos) comma = controllers.size();
                cpu |= controllers.substr(at, comma - at) == "cpu";
                at = comma + 1;
            }
            if (!cpu) continue;
            // The mount point differs between systems, so each candidate is tried; one that does
            // not exist leaves the quota as it is.
            roots = {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct",
                     "/sys/fs/cgroup/" + std::string(controllers)};
        }
        // Climbs from the group to the root, which is read too: "/a/b", then "/a", then "/".
        for (;;) {
            for (const std::string& root : roots) {
                const std::string folder = root + (path == "/" ? "" : path);
                if (controllers.empty()) {
                    quota = Smaller(quota, CpuQuotaOfCpuMax(ReadSmallFile(folder + "/cpu.max")));
                } else {
                    quota =
                        Smaller(quota, CpuQuotaOfCfs(ReadSmallFile(folder + "/cpu.cfs_quota_us"),
                                                     ReadSmallFile(folder + "/cpu.cfs_period_us")));
                }
            }
            if (path.empty() || path == "/") break;
            const std::size_t slash = path.rfind('/');
            path.resize(slash == 0 ? 1 : slash);
        }
    }
    return quota;
}

#endif

}  // namespace

// "150000 100000" gives 1.5 processors.
std::optional<double> CpuQuotaOfCpuMax(std::string_view cpuMax) {
    const std::size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::optional<long long> quota = ParseInteger(cpuMax.substr(0, space));
    const std::optional<long long> period = ParseInteger(cpuMax.substr(space + 1));
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;  // "max" too
    return static_cast<double>(*quota) / static_cast<double>(*period);
}

// A quota of -1 means unlimited here, hence the test for values not above zero.
std::optional<double> CpuQuotaOfCfs(std::string_view quota, std::string_view period) {
    const std::optional<long long> q = ParseInteger(quota);
    const std::optional<long long> p = ParseInteger(period);
    if (!q || !p || *q <= 0 || *p <= 0) return std::nullopt;
    return static_cast<double>(*q) / static_cast<double>(*p);
}

// Rounds up, so 1.5 gives 2 jobs and 0.5 gives 1; the small subtraction keeps a rounding error
// just above 2 from giving 3. An unknown count (0) is returned early, as clamp needs its upper
// bound to be at least 1.
int JobsWithin(int processors, std::optional<double> quota) {
    if (!quota || processors <= 0) return processors;
    return std::clamp(static_cast<int>(std::ceil(*quota - 1e-9)), 1, processors);
}

namespace {

int AvailableProcessors() {
    int processors = 0;
#if defined(__linux__)
    cpu_set_t mask;
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) processors = CPU_COUNT(&mask);
    if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
    return JobsWithin(processors, ControlGroupQuota());
#elif defined(_WIN32)
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        processors = std::popcount(static_cast<unsigned long long>(process));
    if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
    return processors;
#else
    return static_cast<int>(std::thread::hardware_concurrency());
#endif
}

}  // namespace

int DefaultJobCount() { return std::min(AvailableProcessors(), kMostDefaultJobs); }
