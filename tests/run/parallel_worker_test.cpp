#include "run/ParallelWorker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "TempFolder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

namespace {

// Under src/: files of every classifier, suspicious lines in many files, more files than the
// window of files counted ahead, spread over nested folders, an empty file and one that cannot
// be opened. The logs go beside src/, out of the walk.
void MakeMixedTree(const CTempFolder& tree) {
    for (int i = 0; i < 3 * kParallelWindow; ++i) {
        const std::string folder = Numbered(Numbered("src/d", i % 7, "/e"), i % 3, "/");
        std::string text;
        for (int line = 0; line <= i % 40; ++line) {
            text += line % 5 == 0   ? "char* s = \"open\n"
                    : line % 5 == 1 ? "int x; // note\n"
                    : line % 5 == 2 ? "\n"
                                    : "/* block */ y = 1;\n";
        }
        tree.Write(Numbered(folder + "f", i, ".c"), text);
        if (i % 50 == 0) tree.Write(Numbered(folder + "q", i, ".sql"), "-- c\nselect 1;\n");
        if (i % 60 == 0) tree.Write(Numbered(folder + "v", i, ".bas"), "' c\nDim a\n");
    }
    tree.Write("src/top.txt", "plain\n\ntext\n");
    tree.Write("src/empty.h", "");
#ifndef _WIN32
    EXPECT_EQ(symlink("nowhere", tree.PathOf("src/d1/gone.c").c_str()), 0);
#endif
}

struct RunResult {
    std::vector<std::string> events;
    std::vector<FileRow> rows;
    RunTotals totals;
    std::string log;
    int settingsReads = 0;
};

// jobs 0 runs the single worker.
RunResult CountWith(int jobs, const CTempFolder& tree,
                    const std::function<void(CRecordingHost&)>& setup = nullptr) {
    const std::string log = tree.PathOf(Numbered("jobs", jobs, ".log"));
    CRecordingHost host(tree.PathOf("src"));
    host.SetSettings({1, log});
    if (setup) setup(host);
    EXPECT_EQ(jobs == 0 ? CountWorker(host) : CountWorkerParallel(host, jobs), 0u);
    EXPECT_EQ(host.m_bIdle.load(), 1);
    return {host.m_events, host.m_rows, host.m_totals, ReadBytes(log), host.m_nSettingsReads};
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

TEST(ParallelWorkerTest, GivesTheHostExactlyWhatTheSingleWorkerGives) {
    CTempFolder tree;
    MakeMixedTree(tree);
    const RunResult single = CountWith(0, tree);
    ASSERT_GT(single.rows.size(), 3u * kParallelWindow);
    ASSERT_NE(single.log.find("\t1\t"), std::string::npos);
    EXPECT_EQ(single.events.back(), "finish over");
    for (int jobs : {2, 8}) {
        SCOPED_TRACE(jobs);
        const RunResult parallel = CountWith(jobs, tree);
        ExpectSameRun(single, parallel);
        EXPECT_EQ(parallel.settingsReads, single.settingsReads);
    }
}

TEST(ParallelWorkerTest, AStopReportsNothingAfterTheFileBeingReported) {
    CTempFolder tree;
    MakeMixedTree(tree);
    for (const int stopAt : {1, 100, kParallelWindow + 3}) {
        SCOPED_TRACE(stopAt);
        const auto stopDuringProgress = [stopAt](CRecordingHost& host) {
            host.m_onProgress = [&host, stopAt, seen = 0](const std::string&) mutable {
                if (++seen == stopAt) host.m_bIdle = 1;
            };
        };
        const RunResult single = CountWith(0, tree, stopDuringProgress);
        ASSERT_EQ(single.rows.size(), static_cast<std::size_t>(stopAt));
        EXPECT_EQ(single.events.back(), "finish stopped");
        ExpectSameRun(single, CountWith(8, tree, stopDuringProgress));
    }
}

TEST(ParallelWorkerTest, AStopRequestedBeforeTheRunCountsNothing) {
    CTempFolder tree;
    MakeMixedTree(tree);
    const RunResult parallel = CountWith(4, tree, [](CRecordingHost& host) { host.m_bIdle = 1; });
    EXPECT_EQ(parallel.events, std::vector<std::string>{"finish stopped"});
    EXPECT_EQ(parallel.totals.nFiles, 0);
}

#ifndef _WIN32
// A pipe stands for a long file: the stop comes while it is being counted. Being first in the walk,
// it is the file being counted in either worker, so both let it in and nothing after it.
TEST(ParallelWorkerTest, AStopWhileAFileIsCountedLetsThatFileInAndNothingAfterIt) {
    CTempFolder tree;
    const std::string pipe = tree.PathOf("src/slow.c");
    tree.Folder("src");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (int i = 0; i < 50; ++i) tree.Write(Numbered("src/later/f", i, ".c"), "int a;\n");

    RunResult results[2];
    for (const int jobs : {0, 8}) {
        SCOPED_TRACE(jobs);
        CRecordingHost host(tree.PathOf("src"));
        host.SetSettings({1, tree.PathOf("unused.log")});
        std::thread run([&] { jobs == 0 ? CountWorker(host) : CountWorkerParallel(host, jobs); });
        // The write end opens only once the run has opened the pipe to count it.
        int fd = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) < 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (fd < 0) host.m_bIdle = 1;  // still let the run end, after the failure below
        EXPECT_GE(fd, 0) << "the run never opened the pipe";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the walk go on
        host.m_bIdle = 1;
        const std::string body = "int a;\n// c\n";
        if (fd >= 0) {
            EXPECT_EQ(write(fd, body.data(), body.size()), static_cast<ssize_t>(body.size()));
            close(fd);
        }
        run.join();
        results[jobs == 0 ? 0 : 1] = {host.m_events, host.m_rows, host.m_totals, "", 0};
    }
    ASSERT_EQ(results[0].rows.size(), 1u);
    EXPECT_EQ(results[0].rows[0].fullPath, pipe);
    EXPECT_EQ(results[0].rows[0].cells[FileRow::kTotal], "2");
    EXPECT_EQ(results[0].events.back(), "finish stopped");
    ExpectSameRun(results[0], results[1]);
}
#endif

}  // namespace
