// How many counting threads a run starts by default: one per processor the process may run on.
#pragma once

#include <optional>
#include <string_view>

// The processors the process may run on (its affinity mask), fewer where its control group's CPU
// quota allows less; 0 when nothing can be told (the single worker then counts).
int DefaultJobCount();

// A CPU quota as processors: cgroup v2's cpu.max ("150000 100000" is 1.5; "max 100000" none).
std::optional<double> CpuQuotaOfCpuMax(std::string_view cpuMax);
// cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us ("-1" is none).
std::optional<double> CpuQuotaOfCfs(std::string_view quota, std::string_view period);
// The counting threads for processors, lowered to a quota: a quota of 1.5 still keeps two busy.
int JobsWithin(int processors, std::optional<double> quota);
