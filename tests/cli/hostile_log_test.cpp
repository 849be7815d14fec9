// A log that is no file: a pipe with no reader, a folder, a device that is always full. The run
// never waits for it and counts and reports as it would with no log at all.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "CliRunner.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
// True once the process has ended (and waits to be reaped), within 20 s.
bool EndsSoon(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos || (end + 2 < stat.size() && stat[end + 2] == 'Z'))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}
#endif

TEST(HostileLog, ARunNeverWaitsForALogThatIsNoFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders hold no pipes, and it has no device that is always full";
#else
    CTempFolder dir;
    // Every file has a line to log, so that the run reaches for the log at once.
    for (int i = 0; i < 20; ++i) dir.Write(Numbered("tree/f", i, ".c"), "s = \"open\n");
    const std::string fifo = dir.PathOf("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(
        RunCli(dir.Path(), {"--log", dir.PathOf("real.txt"), "--save", "expected.csv", "tree"})
            .exitCode,
        0);
    for (const std::string& log : {fifo, dir.Folder("folder"), std::string("/dev/full")}) {
        for (const char* jobs : {"1", "4"}) {
            SCOPED_TRACE(log + ", --jobs " + jobs);
            CCliProcess process(dir.Path(),
                                {"--jobs", jobs, "--log", log, "--save", "counted.csv", "tree"});
            ASSERT_TRUE(EndsSoon(process.Pid())) << "the run waits for its log";
            const CliResult result = process.Wait();
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(ReadBytes(dir.PathOf("counted.csv")), ReadBytes(dir.PathOf("expected.csv")));
            // Told once, not passed over without a word.
            const std::size_t told = result.err.find("tallix-cli: cannot write the log '" + log);
            EXPECT_NE(told, std::string::npos) << result.err;
            EXPECT_EQ(result.err.find("cannot write the log", told + 13), std::string::npos);
        }
    }
    EXPECT_FALSE(fs::is_empty(dir.PathOf("real.txt")));
    EXPECT_TRUE(fs::is_empty(dir.PathOf("folder")));
#endif
}

}  // namespace
