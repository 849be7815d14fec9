// tallix-cli --jobs: every output of a parallel run is byte for byte the one of --jobs 1.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "FileLease.h"
#include "Portable.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Several hundred files in nested folders, of every classifier, with unterminated strings (log
// entries) in many of them, an empty file and one that cannot be opened while the result lives.
std::unique_ptr<CUnopenableFile> MakeTree(const fs::path& tree) {
    for (int i = 0; i < 600; ++i) {
        const fs::path folder = tree / Numbered("d", i % 9) / Numbered("e", i % 4);
        const std::string text =
            CycledLines(i % 30 + 1, {"s = \"open\n", "int x; // both\n", "  \n", "/* c */\n"});
        WriteBytes(folder / Numbered("f", i, i % 3 == 0 ? ".cpp" : ".c"), text);
        if (i % 40 == 0) WriteBytes(folder / Numbered("q", i, ".sql"), "-- c\nselect;\n");
        if (i % 70 == 0) WriteBytes(folder / Numbered("m", i, ".bas"), "' c\nDim a\n");
    }
    WriteBytes(tree / "empty.h", "");
    return std::make_unique<CUnopenableFile>(Utf8FromPath(tree / "d2" / "gone.c"));
}

struct Outputs {
    CliResult result;
    std::string csv;
    std::string log;
};

class ParallelCliTest : public ::testing::Test {
protected:
    // Each run saves and logs into files of its own, named by the number of jobs.
    std::vector<std::string> Args(int jobs, const std::string& save) const {
        const std::string name = Numbered("jobs", jobs);
        std::vector<std::string> args{"--jobs", std::to_string(jobs), "--log",
                                      (m_dir.Path() / (name + ".log")).string()};
        if (!save.empty()) args.insert(args.end(), {"--save", name + save});
        return args;
    }
    Outputs Collect(int jobs, CliResult result) const {
        const std::string name = Numbered("jobs", jobs);
        return {result, ReadBytes(m_dir.Path() / (name + ".csv")),
                ReadBytes(m_dir.Path() / (name + ".log"))};
    }
    CTempFolder m_dir;
};

TEST_F(ParallelCliTest, ReportsCsvAndLogAreTheSameForAnyNumberOfJobs) {
    const auto gone = MakeTree(m_dir.Path() / "tree");
    std::vector<Outputs> runs;
    for (const int jobs : {1, 8, 3}) {
        std::vector<std::string> args = Args(jobs, ".csv");
        args.push_back("tree");
        CliResult saved = RunCli(m_dir.Path(), args);
        // The tree holds a file that cannot be opened: done, but told.
        ASSERT_EQ(saved.exitCode, 3) << saved.err;
        EXPECT_NE(saved.err.find("tallix-cli: 1 file could not be read:\n  tree"),
                  std::string::npos)
            << saved.err;
        // The text report on standard output too, with the log left as the first run wrote it.
        std::vector<std::string> stdoutArgs = {"--jobs",   std::to_string(jobs),
                                               "--log",    (m_dir.Path() / "stdout.log").string(),
                                               "--format", "txt",
                                               "tree"};
        const CliResult printed = RunCli(m_dir.Path(), stdoutArgs);
        ASSERT_EQ(printed.exitCode, 3) << printed.err;
        Outputs outputs = Collect(jobs, printed);
        runs.push_back(outputs);
    }
    const Outputs& single = runs[0];
    ASSERT_NE(single.csv.find("\r\nTotal files,626\r\n"), std::string::npos) << single.csv;
    ASSERT_NE(single.csv.find(Native("gone.c,tree/d2,0,0,0,0,C source file\r\n")),
              std::string::npos);
    ASSERT_NE(single.log.find("\t1\ta string return without"), std::string::npos);
    ASSERT_NE(single.result.out.find("Total files: 626"), std::string::npos);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(runs[i].csv == single.csv);
        EXPECT_TRUE(runs[i].log == single.log);
        EXPECT_TRUE(runs[i].result.out == single.result.out);
    }
}

// A lease on the first file of the walk holds the run inside its opening: Ctrl-C comes while it
// is being counted, so it is still reported and nothing after it, whatever the number of jobs.
TEST_F(ParallelCliTest, InterruptedRunsAreTheSameForAnyNumberOfJobs) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows grants no file leases, and Ctrl-C reaches a program only through "
                    "a console it shares with the sender";
#else
    const fs::path tree = m_dir.Path() / "slow";
    const fs::path first = tree / "slow.c";
    WriteBytes(first, "char* s = \"open\n// after the interrupt\n");
    for (int i = 0; i < 300; ++i) {
        WriteBytes(tree / "later" / Numbered("", i, ".c"), "s = \"open\nint a;\n");
    }

    std::vector<Outputs> runs;
    for (const int jobs : {1, 8}) {
        std::vector<std::string> args = Args(jobs, ".csv");
        args.push_back("slow");
        CFileLease lease(first.string());
        if (!lease.Held()) GTEST_SKIP() << "no file leases here";
        CCliProcess process(m_dir.Path(), args);
        ASSERT_TRUE(lease.AwaitOpener()) << "the run never opened the first file";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the others get counted
        ASSERT_EQ(kill(process.Pid(), SIGINT), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the signal arrives first
        lease.Release();
        const CliResult result = process.Wait();
        EXPECT_EQ(result.exitCode, 130) << result.err;
        runs.push_back(Collect(jobs, result));
    }
    EXPECT_NE(runs[0].csv.find("\r\nslow.c,slow,2,2,0,0,C source file\r\n"), std::string::npos)
        << runs[0].csv;
    EXPECT_NE(runs[0].csv.find("\r\nTotal files,1\r\n"), std::string::npos) << runs[0].csv;
    EXPECT_EQ(runs[0].log,
              "File\tLine\tWrong\r\nslow/slow.c\t1\ta string return without \\\r\n"
              "slow/slow.c\t2\ta string return without \\\r\n");
    EXPECT_EQ(runs[1].csv, runs[0].csv);
    EXPECT_EQ(runs[1].log, runs[0].log);
#endif
}

}  // namespace
