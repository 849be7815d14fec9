// tallix-cli under a small address space: it counts, or ends with one clear line, status 1 and
// the report of what it counted, but never aborts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Portable.h"
#include "TempFolder.h"

#if !defined(_WIN32)

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

struct LimitedRun {
    int status = -1;  // the exit status; 128 + the signal that ended it
    std::string out;
    std::string err;
};

LimitedRun RunLimited(const CTempFolder& tree, long kilobytes, const std::string& args) {
    const std::string out = tree.PathOf("out.txt"), err = tree.PathOf("err.txt");
    const std::string command = "ulimit -v " + std::to_string(kilobytes) + "; exec '" +
                                TALLIX_CLI_PATH + "' " + args + " '" + tree.PathOf("src") +
                                "' > '" + out + "' 2> '" + err + "'";
    const int raw = std::system(("sh -c \"" + command + "\"").c_str());
    LimitedRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    // sh reports a signal of its child as 128 + the signal too.
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    return run;
}

class LimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer needs more address space";
        for (int i = 0; i < 400; ++i)
            m_tree.Write(Numbered(Numbered("src/d", i % 7, "/f"), i, ".c"), "int a; // b\n\n");
    }
    CTempFolder m_tree;
};

TEST_F(LimitsTest, ManyThreadsCountInASmallAddressSpace) {
    const LimitedRun run = RunLimited(m_tree, 300000, "--jobs 16 --pattern '*.c' --format txt");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Total files: 400"), std::string::npos) << run.out.substr(0, 300);
}

// Tighter and tighter limits: each run counts, or tells why it ended early and still writes
// the report of the files before.
TEST_F(LimitsTest, RunningOutOfMemoryEndsTheRunWithAMessageNotAnAbort) {
    bool endedEarly = false;
    for (long kilobytes = 60000; kilobytes >= 5000 && !endedEarly; kilobytes -= 2500) {
        SCOPED_TRACE(kilobytes);
        const LimitedRun run = RunLimited(m_tree, kilobytes, "--jobs 8 --pattern '*.c' --format txt");
        ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << ": " << run.err;
        if (run.status == 1) {
            endedEarly = true;
            EXPECT_NE(run.err.find("tallix-cli: out of memory"), std::string::npos) << run.err;
            EXPECT_NE(run.out.find("Total files: "), std::string::npos) << "no report";
        }
    }
    EXPECT_TRUE(endedEarly) << "no limit made the run end early";
}

}  // namespace

#endif
