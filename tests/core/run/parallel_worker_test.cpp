#include "core/run/CountWorker.h"
#include "core/run/ParallelWorker.h"
#include "core/run/ReadAheadWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DeepTree.h"
#include "FileLease.h"
#include "Portable.h"
#include "RecordingRun.h"
#include "TempFolder.h"

#ifndef _WIN32
#include "SpecialEntries.h"
#endif

namespace {

// Under src/: files of every classifier, suspicious lines in many files, more files than the
// window of files counted ahead, spread over nested folders, an empty file, one that cannot be
// opened (for as long as the result lives), and on POSIX pipes, devices and a socket named like
// sources. The logs go beside src/, out of the walk.
std::unique_ptr<CUnopenableFile> MakeMixedTree(const CTempFolder& tree) {
    for (int i = 0; i < 3 * kParallelWindow; ++i) {
        const std::string folder = Numbered(Numbered("src/d", i % 7, "/e"), i % 3, "/");
        const std::string text =
            CycledLines(i % 40 + 1, {"char* s = \"open\n", "int x; // note\n", "\n",
                                     "/* block */ y = 1;\n", "/* block */ y = 1;\n"});
        tree.Write(Numbered(folder + "f", i, ".c"), text);
        if (i % 50 == 0) tree.Write(Numbered(folder + "q", i, ".sql"), "-- c\nselect 1;\n");
        if (i % 60 == 0) tree.Write(Numbered(folder + "v", i, ".bas"), "' c\nDim a\n");
    }
    tree.Write("src/top.txt", "plain\n\ntext\n");
    tree.Write("src/empty.h", "");
#ifndef _WIN32
    bool made = false;
    MakeSpecialEntries(tree.Path() / "src" / "d3", made);
    EXPECT_TRUE(made);
#endif
    return std::make_unique<CUnopenableFile>(tree.PathOf("src/d1/gone.c"));
}

struct RunResult {
    std::vector<std::string> events;
    std::vector<RecordedRow> rows;
    RunTotals totals;
    std::string log;
};

// jobs 0 runs the single worker, kReadingAhead the single worker reading ahead.
constexpr int kReadingAhead = -1;

void RunWorker(int jobs, CRecordingRun& host) {
    if (jobs == 0) {
        CountWorker(host);
    } else if (jobs == kReadingAhead) {
        CountWorkerReadingAhead(host);
    } else {
        CountWorkerParallel(host, jobs);
    }
}

RunResult CountWith(int jobs, const CTempFolder& tree,
                    const std::function<void(CRecordingRun&)>& setup = nullptr) {
    const std::string log = tree.PathOf(Numbered("jobs", jobs + 1, ".log"));
    CRecordingRun host(tree.PathOf("src"));
    host.SetSettings({MixedLineMethod::kBoth, log});
    if (setup) setup(host);
    RunWorker(jobs, host);
    return {host.m_events, host.m_rows, host.m_totals, ReadBytes(log)};
}

void ExpectSameRun(const RunResult& single, const RunResult& parallel) {
    EXPECT_EQ(single.events, parallel.events);
    ASSERT_EQ(single.rows.size(), parallel.rows.size());
    for (std::size_t i = 0; i < single.rows.size(); ++i) {
        EXPECT_EQ(single.rows[i].cells, parallel.rows[i].cells) << single.rows[i].fullPath;
    }
    EXPECT_EQ(single.totals, parallel.totals);
    EXPECT_EQ(single.log, parallel.log);
}

TEST(ParallelWorkerTest, GivesTheSinkExactlyWhatTheSingleWorkerGives) {
    CTempFolder tree;
    const auto gone = MakeMixedTree(tree);
    const RunResult single = CountWith(0, tree);
    // Every regular file of the tree has its row, and the one that cannot be opened too.
    // The .c files, every 50th with an .sql and every 60th with a .bas file, top.txt, empty.h
    // and gone.c.
    constexpr std::size_t kFiles = 3 * kParallelWindow;
    ASSERT_EQ(single.rows.size(), kFiles + (kFiles + 49) / 50 + (kFiles + 59) / 60 + 2 + 1);
    ASSERT_NE(single.log.find("\t1\t"), std::string::npos);
    EXPECT_EQ(single.events.back(), "finish over");
    for (int jobs : {kReadingAhead, 2, 8}) {
        SCOPED_TRACE(jobs);
        const RunResult parallel = CountWith(jobs, tree);
        ExpectSameRun(single, parallel);
    }
}

TEST(ParallelWorkerTest, AStopReportsNothingAfterTheFileBeingReported) {
    CTempFolder tree;
    const auto gone = MakeMixedTree(tree);
    for (const int stopAt : {1, 100, kParallelWindow + 3}) {
        SCOPED_TRACE(stopAt);
        const auto stopDuringProgress = [stopAt](CRecordingRun& host) {
            host.m_onProgress = [&host, stopAt, seen = 0](const std::string&) mutable {
                if (++seen == stopAt) host.m_stop.RequestStop();
            };
        };
        const RunResult single = CountWith(0, tree, stopDuringProgress);
        ASSERT_EQ(single.rows.size(), static_cast<std::size_t>(stopAt));
        EXPECT_EQ(single.events.back(), "finish stopped");
        for (const int jobs : {kReadingAhead, 8}) {
            SCOPED_TRACE(jobs);
            ExpectSameRun(single, CountWith(jobs, tree, stopDuringProgress));
        }
    }
}

TEST(ParallelWorkerTest, AStopRequestedBeforeTheRunCountsNothing) {
    CTempFolder tree;
    const auto gone = MakeMixedTree(tree);
    for (const int jobs : {kReadingAhead, 4}) {
        const RunResult parallel =
            CountWith(jobs, tree, [](CRecordingRun& host) { host.m_stop.RequestStop(); });
        EXPECT_EQ(parallel.events, std::vector<std::string>{"finish stopped"}) << jobs;
        EXPECT_EQ(parallel.totals.nFiles, 0) << jobs;
    }
}

// The stop comes from another thread while the first file of the walk is held: in its opening by
// a lease on it, that is while it is being counted, or by the host as it is given its row. Either
// way every worker lets that file in and nothing after it, though the counting threads of the
// parallel one may have counted files ahead of it, and the walk of the one reading ahead read
// them.
TEST(ParallelWorkerTest, AStopWhileTheFirstFileIsHeldLetsItInAndNothingAfterIt) {
    CTempFolder tree;
    const std::string first = tree.Write("src/first.c", "int a;\n// c\n");
    for (int i = 0; i < 50; ++i) tree.Write(Numbered("src/later/f", i, ".c"), "int a;\n");

    for (const bool inOpening : {false, true}) {
        SCOPED_TRACE(inOpening ? "held in its opening" : "held at its row");
        RunResult results[3];
        int run = 0;
        for (const int jobs : {0, kReadingAhead, 8}) {
            SCOPED_TRACE(jobs);
            CRecordingRun host(tree.PathOf("src"));
            host.SetSettings({MixedLineMethod::kBoth, tree.PathOf("unused.log")});
            CHold hold;
            std::optional<CFileLease> lease;
            if (inOpening) {
                lease.emplace(first);
                if (!lease->Held()) GTEST_SKIP() << "no file leases here";
            } else {
                host.m_onCounted = [&](CRecordingRun& h) {
                    if (h.m_rows.back().fullPath == first) hold.Enter();
                };
            }
            std::thread worker([&] { RunWorker(jobs, host); });
            EXPECT_TRUE(inOpening ? lease->AwaitOpener() : hold.AwaitArrival());
            host.m_stop.RequestStop();  // whatever the outcome above, the run ends
            if (inOpening) {
                lease->Release();
            } else {
                hold.Release();
            }
            worker.join();
            results[run++] = {host.m_events, host.m_rows, host.m_totals, ""};
        }
        ASSERT_EQ(results[0].rows.size(), 1u);
        EXPECT_EQ(results[0].rows[0].fullPath, first);
        EXPECT_EQ(results[0].rows[0].cells[kTotalColumn], "2");
        EXPECT_EQ(results[0].events.back(), "finish stopped");
        ExpectSameRun(results[0], results[1]);
        ExpectSameRun(results[0], results[2]);
    }
}

// Files whose full paths are far longer than PATH_MAX are opened in their folders, by either
// worker, and their rows show the full paths.
TEST(ParallelWorkerTest, CountsEveryFileOfATreeDeeperThanAPathCanBeLong) {
    CTempFolder tree;
    const std::vector<std::string> files = MakeDeepTree(tree.Folder("src"), kDeepTreeLevels);
    ASSERT_EQ(files.size(), 2u * kDeepTreeLevels);
    ASSERT_GT(files.back().size(), 40u * kDeepTreeLevels);
    const RunResult single = CountWith(0, tree);
    const RunResult parallel = CountWith(8, tree);
    const RunResult readingAhead = CountWith(kReadingAhead, tree);
    RemoveTreeUnder(tree.PathOf("src"));
    EXPECT_EQ(single.totals, (RunTotals{2 * kDeepTreeLevels, kDeepTreeLevels * 9,
                                        2 * kDeepTreeLevels, 2 * kDeepTreeLevels, 0, 0}));
    ASSERT_EQ(single.rows.size(), 2u * kDeepTreeLevels);
    const auto deepest = std::max_element(
        single.rows.begin(), single.rows.end(),
        [](const auto& a, const auto& b) { return a.fullPath.size() < b.fullPath.size(); });
    EXPECT_EQ(deepest->fullPath.size(), files.back().size());
    EXPECT_EQ(deepest->cells[kFolderColumn] + Native("/f.c"), files.back());
    EXPECT_EQ(deepest->cells[kCodeColumn], "1");
    ExpectSameRun(single, parallel);
    ExpectSameRun(single, readingAhead);
}

// A folder of many more files than a counting thread takes at a time, counted by every number of
// threads and stopped in the middle of it, gives the single worker's rows.
TEST(ParallelWorkerTest, AFolderSplitAcrossThreadsGivesTheSingleWorkersRows) {
    CTempFolder tree;
    for (int i = 0; i < 300; ++i) {
        tree.Write(Numbered("src/f", i, ".c"),
                   CycledLines(i % 9 + 1, {"int a;\n", "// c\n", "\n"}));
    }
    const RunResult single = CountWith(0, tree);
    ASSERT_EQ(single.rows.size(), 300u);
    for (const int jobs : {2, 3, 15}) {
        SCOPED_TRACE(jobs);
        ExpectSameRun(single, CountWith(jobs, tree));
    }
    for (const int stopAt : {7, 23, 150}) {
        SCOPED_TRACE(stopAt);
        const auto stop = [stopAt](CRecordingRun& host) {
            host.m_onProgress = [&host, stopAt, seen = 0](const std::string&) mutable {
                if (++seen == stopAt) host.m_stop.RequestStop();
            };
        };
        const RunResult stopped = CountWith(0, tree, stop);
        ASSERT_EQ(stopped.rows.size(), static_cast<std::size_t>(stopAt));
        ExpectSameRun(stopped, CountWith(5, tree, stop));
    }
}
#ifndef _WIN32
// A folder replaced after the walk listed it, before a counting thread opened it again: its files
// are counted in the folder listed, as the single worker counts them, not found missing in the
// folder that took its name. Both counting threads are held in files of the folders above it
// until the walk is through.
TEST(ParallelWorkerTest, CountsTheFilesOfAFolderReplacedAfterItWasListedInTheFolderListed) {
    CTempFolder tree;
    const std::string top = tree.Write("src/top.c", "int a;\n");
    const std::string middle = tree.Write("src/p/middle.c", "int b;\n");
    tree.Write("src/p/q/last.c", "int c;\n// one\n// two\n");
    CFileLease topLease(top);
    CFileLease middleLease(middle);
    if (!topLease.Held() || !middleLease.Held()) GTEST_SKIP() << "no file leases here";
    CRecordingRun host(tree.PathOf("src"));
    std::thread worker([&] { CountWorkerParallel(host, 2); });
    ASSERT_TRUE(topLease.AwaitOpener());
    ASSERT_TRUE(middleLease.AwaitOpener());
    // Nothing holds the walk up: it has listed q well within this time.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string q = tree.PathOf("src/p/q");
    std::filesystem::rename(q, q + ".old");
    tree.Write("src/p/q/other.c", "x\n");
    topLease.Release();
    middleLease.Release();
    worker.join();
    ASSERT_EQ(host.m_rows.size(), 3u);
    if (host.m_rows[2].fullPath != tree.PathOf("src/p/q/last.c"))
        GTEST_SKIP() << "the walk came to q after it was replaced";
    EXPECT_EQ(host.m_rows[2].cells[kTotalColumn], "3");
    EXPECT_EQ(host.m_rows[2].cells[kCodeColumn], "1");
    EXPECT_EQ(host.m_totals.nFiles, 3);
}

#endif

}  // namespace
