#include "core/run/JobCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

TEST(JobCountTest, ReadsTheQuotasOfBothControlGroupVersions) {
    EXPECT_EQ(CpuQuotaOfCpuMax("max 100000\n"), std::nullopt);
    EXPECT_EQ(CpuQuotaOfCpuMax("200000 100000\n"), 2.0);
    EXPECT_EQ(CpuQuotaOfCpuMax("150000 100000"), 1.5);
    EXPECT_EQ(CpuQuotaOfCpuMax(""), std::nullopt);
    EXPECT_EQ(CpuQuotaOfCfs("-1\n", "100000\n"), std::nullopt);
    EXPECT_EQ(CpuQuotaOfCfs("50000\n", "100000\n"), 0.5);
    EXPECT_EQ(CpuQuotaOfCfs("", ""), std::nullopt);

    EXPECT_EQ(JobsWithin(15, std::nullopt), 15);
    EXPECT_EQ(JobsWithin(15, 2.0), 2);
    EXPECT_EQ(JobsWithin(15, 1.5), 2);   // a part of a processor still keeps a thread busy
    EXPECT_EQ(JobsWithin(15, 0.5), 1);   // never none
    EXPECT_EQ(JobsWithin(4, 64.0), 4);   // a quota never adds processors
}

#if defined(__linux__)
// A thread may run on the processors of its affinity mask only, and so may the threads it starts:
// the default counts those, not the machine's.
TEST(JobCountTest, CountsTheProcessorsOfTheAffinityMask) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor only: no mask narrows it";
    // A CPU quota of the control group may lower it further.
    EXPECT_LE(DefaultJobCount(), std::min(CPU_COUNT(&all), kMostDefaultJobs));
    EXPECT_GE(DefaultJobCount(), 1);
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    int inside = -1;
    std::thread narrowed([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0) inside = DefaultJobCount();
    });
    narrowed.join();
    EXPECT_EQ(inside, 1);
}
#endif

}  // namespace
