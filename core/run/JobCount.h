// How many counting threads a run starts by default: one per processor the process may run on,
// up to the number past which more stop paying.
#pragma once

#include <optional>
#include <string_view>

// Past eight counting threads a run is no faster. The counting threads open their files in
// tables of their own, so they no longer wait on each other's opening and closing; but the one
// walker lists the folders for all of them, and past eight it is the walk that sets the pace:
// on the kernel's tree at 15 processors the walker was busy 0.17 s of a 0.25 s run, each of 15
// counting threads 0.12 s, and 15 threads took 287 ms where 8 took 280 ms (a million small files:
// 2.5 s and 2.2 s), with more threads than free processors on a busy machine slower still.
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
