// The default log path shared by the window and tallix-cli.
#include "core/run/LogPath.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Sets (or, with nullptr, removes) an environment variable for the object's lifetime.
class CEnvVar {
public:
    // Copies the old value before the change, since the pointer from getenv may not survive what
    // Set does.
    CEnvVar(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        Set(value);
    }
    // A variable that was not set before is removed again, not left behind empty.
    ~CEnvVar() { Set(m_old ? m_old->c_str() : nullptr); }

private:
    void Set(const char* value) {
#if defined(_WIN32)
        // Given an empty value, _putenv_s removes the variable, so null and "" come to the same on
        // Windows.
        _putenv_s(m_name.c_str(), value ? value : "");
#else
        if (value) {
            setenv(m_name.c_str(), value, 1);
        } else {
            unsetenv(m_name.c_str());
        }
#endif
    }
    std::string m_name;
    std::optional<std::string> m_old;
};

#if !defined(_WIN32)

TEST(DefaultLogPathTest, InTheUserDataFolderNeverBesideTheProgram) {
    CTempFolder dir;
    const fs::path program = dir.Path() / "bin";
    // The program's folder exists, so a path elsewhere cannot be put down to that folder being
    // missing.
    fs::create_directories(program);
    struct Case {
        std::optional<std::string> xdgDataHome;  // not set when empty
        fs::path expected;
    };
    const Case cases[] = {
#if defined(__APPLE__)
        {{}, dir.Path() / "home" / "Library" / "Application Support" / "Tallix"},
#else
        {{}, dir.Path() / "home" / ".local" / "share" / "Tallix"},
        {(dir.Path() / "data").string(), dir.Path() / "data" / "Tallix"},
        {"relative/data", dir.Path() / "home" / ".local" / "share" / "Tallix"},  // not for XDG
#endif
    };
    CEnvVar home("HOME", (dir.Path() / "home").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome.value_or("XDG_DATA_HOME not set"));
        // Lives for one case only, so the earlier value is back before the next case; null keeps
        // the variable unset even when the environment of the test run has one.
        CEnvVar xdg("XDG_DATA_HOME", c.xdgDataHome ? c.xdgDataHome->c_str() : nullptr);
        EXPECT_EQ(UserDataFolder(), c.expected.string());
        EXPECT_EQ(DefaultLogPath(program.string()), (c.expected / "log.txt").string());
        // Made, so that the first entry of a run is not lost.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    EXPECT_FALSE(fs::exists(program / "log.txt"));
}

TEST(DefaultLogPathTest, BesideTheProgramWithoutAHomeFolder) {
    CTempFolder dir;
    // Outside macOS UserDataFolder tries XDG_DATA_HOME and then HOME, so both have to go before it
    // returns an empty string and only the program's folder is left.
    CEnvVar home("HOME", nullptr);
    CEnvVar xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(UserDataFolder(), "");
    EXPECT_EQ(DefaultLogPath(dir.Path().string()), (dir.Path() / "log.txt").string());
}

#else

TEST(DefaultLogPathTest, BesideTheProgramWhenThatFolderIsWritable) {
    CTempFolder dir;
    EXPECT_EQ(DefaultLogPath(dir.Path().string()), (dir.Path() / "log.txt").string());
    // Finding that out leaves no file behind, and an existing log keeps its entries.
    EXPECT_FALSE(fs::exists(dir.Path() / "log.txt"));
    // With a log present, the write check opens that file for appending instead of creating and
    // removing a probe; the bytes read back below show that the open neither truncated nor added
    // anything.
    WriteBytes(dir.Path() / "log.txt", "File\tLine\tWrong\r\n");
    EXPECT_EQ(DefaultLogPath(dir.Path().string()), (dir.Path() / "log.txt").string());
    EXPECT_EQ(ReadBytes(dir.Path() / "log.txt"), "File\tLine\tWrong\r\n");
}

TEST(DefaultLogPathTest, InTheUserDataFolderOtherwise) {
    CTempFolder dir;
    CEnvVar appData("APPDATA", (dir.Path() / "data").string().c_str());
    // Not created, so the directory check fails and the path moves to the APPDATA folder set
    // above.
    const fs::path missing = dir.Path() / "no-such-folder";
    EXPECT_EQ(DefaultLogPath(missing.string()),
              (dir.Path() / "data" / "Tallix" / "log.txt").string());
    // DefaultLogPath calls create_directories, which makes missing parents too, so "data" need not
    // exist beforehand.
    EXPECT_TRUE(fs::is_directory(dir.Path() / "data" / "Tallix"));
    EXPECT_FALSE(fs::exists(missing));
}

#endif

}  // namespace
