// tallix-cli on trees a hostile user would make: entries that are not regular files, links that
// lead out of the tree, folders nested deeper than a path can be long.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "Portable.h"
#include "TempFolder.h"

#ifndef _WIN32
#include "SpecialEntries.h"
#endif

namespace fs = std::filesystem;

namespace {

class HostileTreeTest : public ::testing::Test {
protected:
    // Saves the CSV file (one row per line, then the totals) into the test's folder.
    CliResult Count(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--log", (m_dir.Path() / "log.txt").string(), "--save",
                                   (m_dir.Path() / "out.csv").string(), "--pattern", "*"});
        return RunCli(m_dir.Path(), args);
    }
    std::string Csv() const { return ReadBytes(m_dir.Path() / "out.csv"); }
    CTempFolder m_dir;
};

// A pipe would hold the run for ever and /dev/zero would feed it an endless line: neither is read,
// and neither gets a row, whatever the number of jobs.
TEST_F(HostileTreeTest, CountsOnlyRegularFilesAndLinksToThem) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders hold no pipes, devices or sockets";
#else
    const fs::path tree = m_dir.Path() / "tree";
    WriteBytes(tree / "a.c", "int a;\n");
    fs::create_symlink("a.c", tree / "link.c");
    bool made = false;
    MakeSpecialEntries(tree, made);
    ASSERT_TRUE(made);
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        const CliResult result = Count({"--jobs", jobs, "tree"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string csv = Csv();
        EXPECT_NE(csv.find("\r\nTotal files,2\r\nTotal Size,14.00\r\n"), std::string::npos) << csv;
        EXPECT_NE(csv.find("\r\na.c,tree,1,1,0,0,C source file\r\n"), std::string::npos) << csv;
        EXPECT_NE(csv.find("\r\nlink.c,tree,1,1,0,0,C source file\r\n"), std::string::npos) << csv;
    }
#endif
}

// A link to / would take the run through /proc, /sys and /dev: links to folders are not entered
// unless --follow-links asks for it, and then each folder is counted once.
TEST_F(HostileTreeTest, EntersLinksToFoldersOnlyWithFollowLinks) {
    const fs::path tree = m_dir.Path() / "tree";
    WriteBytes(tree / "a.c", "int a;\n");
    WriteBytes(m_dir.Path() / "outside" / "b.c", "int b;\n");
    fs::create_directories(tree / "sub");
    const auto link = [&](const char* target, const char* name) {
        return MakeSymbolicLink(target, Utf8FromPath(tree / PathFromUtf8(Native(name))));
    };
    if (!link("/", "root") || !link("../outside", "out") || !link("..", "sub/loop") ||
        !link("a.c", "file-link.c"))
        GTEST_SKIP() << kNoSymbolicLinks;

    CliResult result = Count({"tree"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(Csv().find("\r\nTotal files,2\r\n"), std::string::npos) << Csv();

    fs::remove(tree / "root");
    result = Count({"--follow-links", "tree"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string csv = Csv();
    EXPECT_NE(csv.find("\r\nTotal files,3\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(Native("\r\nb.c,tree/out,1,1,0,0,C source file\r\n")), std::string::npos)
        << csv;
}

}  // namespace
