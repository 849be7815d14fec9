// The default log path shared by the window and tallix-cli.
#include "run/LogPath.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Points the data folder into the test's own folder for the test's lifetime.
class CDataHome {
public:
    explicit CDataHome(const fs::path& folder) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) m_old = old;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~CDataHome() {
        if (m_old.empty()) {
            unsetenv("XDG_DATA_HOME");
        } else {
            setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        }
    }

private:
    std::string m_old;
};

TEST(DefaultLogPathTest, BesideTheExecutableWhenThatFolderIsWritable) {
    CTempFolder dir;
    EXPECT_EQ(DefaultLogPath(dir.Path().string()), (dir.Path() / "log.txt").string());
    // Finding that out leaves no file behind, and an existing log keeps its entries.
    EXPECT_FALSE(fs::exists(dir.Path() / "log.txt"));
    WriteBytes(dir.Path() / "log.txt", "File\tLine\tWrong\r\n");
    EXPECT_EQ(DefaultLogPath(dir.Path().string()), (dir.Path() / "log.txt").string());
    EXPECT_EQ(ReadBytes(dir.Path() / "log.txt"), "File\tLine\tWrong\r\n");
}

TEST(DefaultLogPathTest, InTheUserDataFolderOtherwise) {
    CTempFolder dir;
    CDataHome home(dir.Path() / "data");
    const fs::path missing = dir.Path() / "no-such-folder";
    EXPECT_EQ(DefaultLogPath(missing.string()),
              (dir.Path() / "data" / "tallix" / "log.txt").string());
    // Created, so that the first entry of a run is not lost.
    EXPECT_TRUE(fs::is_directory(dir.Path() / "data" / "tallix"));
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
