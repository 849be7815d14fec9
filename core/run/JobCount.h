// How many counting threads a run starts by default: one per processor the process may run on,
// up to the number past which more stop paying.
#pragma once

#include <optional>
#include <string_view>

// Past eight counting threads a run is no faster: every thread that opens and closes files waits
// on the one file table of the process, so more threads spin in the kernel instead (on a tree of a
// million small files 15 threads took 3.4 s where 8 took 3.0 s, with twice the system time; on
// the kernel's tree both took 340 ms).
inline constexpr int kMostDefaultJobs = 8;

// The processors the process may run on (its affinity mask), fewer where its control group's CPU
// quota allows less, and kMostDefaultJobs at the most; 0 when nothing can be told (the single
// worker then counts).
int DefaultJobCount();

// A CPU quota as processors: cgroup v2's cpu.max ("150000 100000" is 1.5; "max 100000" none).
std::optional<double> CpuQuotaOfCpuMax(std::string_view cpuMax);
// cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us ("-1" is none).
std::optional<double> CpuQuotaOfCfs(std::string_view quota, std::string_view period);
// The counting threads for processors, lowered to a quota: a quota of 1.5 still keeps two busy.
int JobsWithin(int processors, std::optional<double> quota);
