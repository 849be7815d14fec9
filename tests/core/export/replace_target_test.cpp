// What each of the three writers does to the file it is told to write: it replaces it only with
// a whole report, keeps a link and the file's rights, and takes any name the system allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "TempFolder.h"
#include "VectorRows.h"
#include "core/engine/Records.h"
#include "core/export/CsvFile.h"
#include "core/export/SaveFormat.h"
#include "core/export/TextReport.h"
#include "core/fs/ReplacingFile.h"

namespace fs = std::filesystem;

namespace {

const char* const kExtensions[] = {"txt", "csv", "xls"};
const std::string kOldReport = "the report of an earlier run\r\n";

CVectorRows ManyRows() {
    CVectorRows rows;
    for (int i = 0; i < 200; ++i)
        rows.Add(
            {Numbered("file", i, ".c"), "src/some/folder", "12", "8", "3", "1", "C source file"});
    return rows;
}

const CVectorRows kRows = ManyRows();
const RunTotals kTotals{.nFiles = 200, .nBytes = 40000, .nTotal = 2400, .nCode = 1600};

// Why the save failed, or "saved" when it did not fail.
std::string Save(const std::string& path) {
    const SaveOutcome outcome = SaveResults(SaveFormatForPath(path), kRows, kTotals, path);
    return outcome.bSaved ? "saved" : outcome.error;
}

// The bytes a save of kRows must leave, or for a workbook its first bytes.
std::string Expected(const std::string& extension) {
    std::ostringstream out;
    if (extension == "txt") WriteTextReport(out, kRows, kTotals);
    if (extension == "csv") WriteCsvFile(out, kRows, kTotals);
    if (extension == "xls") return "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";  // a compound file
    return out.str();
}

bool HoldsTheReport(const fs::path& path, const std::string& extension) {
    const std::string bytes = ReadBytes(path);
    const std::string expected = Expected(extension);
    return extension == "xls" ? bytes.size() > 4096 && bytes.rfind(expected, 0) == 0
                              : bytes == expected;
}

std::vector<std::string> NamesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ReplaceTarget, TakesANameOfTheLongestLegalLength) {
    for (const std::string extension : kExtensions) {
        SCOPED_TRACE(extension);
        CTempFolder dir;
        const std::string name = std::string(255 - 4, 'n') + "." + extension;
        const std::string path = dir.PathOf(name);
        WriteBytes(path, kOldReport);
        EXPECT_EQ(Save(path), "saved");
        EXPECT_TRUE(HoldsTheReport(path, extension));
        EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{name});
    }
}

#ifndef _WIN32

// A disk that fills up part way through the report, made with the file size limit: every write
// past it fails with "File too large" instead of raising SIGXFSZ.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int);
};

TEST(ReplaceTarget, AFailedSaveLeavesTheOldFileAsItWas) {
    for (const std::string extension : kExtensions) {
        SCOPED_TRACE(extension);
        CTempFolder dir;
        const std::string path = dir.Write("result." + extension, kOldReport);
        {
            const CFileSizeLimit full(1000);
            EXPECT_EQ(Save(path), "Cannot write the file " + path + ": File too large");
        }
        EXPECT_EQ(ReadBytes(path), kOldReport);
        EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"result." + extension});
    }
}

TEST(ReplaceTarget, WritesThroughASymbolicLink) {
    for (const std::string extension : kExtensions) {
        SCOPED_TRACE(extension);
        CTempFolder dir;
        const std::string real = dir.Write("reports/real." + extension, kOldReport);
        fs::permissions(real, fs::perms(0640));
        const fs::path link = dir.PathOf("link." + extension);
        const fs::path chain = dir.PathOf("chain." + extension);
        fs::create_symlink("reports/real." + extension, link);
        fs::create_symlink(link.filename(), chain);

        EXPECT_EQ(Save(chain.string()), "saved");
        EXPECT_TRUE(HoldsTheReport(real, extension));
        EXPECT_EQ(fs::read_symlink(link), "reports/real." + extension);
        EXPECT_EQ(fs::read_symlink(chain), link.filename());
        EXPECT_EQ(fs::status(real).permissions(), fs::perms(0640));
        EXPECT_EQ(NamesIn(dir.PathOf("reports")), std::vector<std::string>{"real." + extension});

        // A link to a file not yet there makes that file.
        const fs::path dangling = dir.PathOf("new." + extension);
        fs::create_symlink("reports/made." + extension, dangling);
        EXPECT_EQ(Save(dangling.string()), "saved");
        EXPECT_TRUE(fs::is_symlink(dangling));
        EXPECT_TRUE(HoldsTheReport(dir.PathOf("reports/made." + extension), extension));
    }
}

// The short temporary name of a save that cannot write an unnamed file, for one test.
class CNamedTemporaryFiles {
public:
    CNamedTemporaryFiles() { CReplacingFile::UseNamedTemporaryFiles(true); }
    ~CNamedTemporaryFiles() { CReplacingFile::UseNamedTemporaryFiles(false); }
};

// What a second Ctrl-C, SIGTERM or SIGHUP does before it ends tallix-cli or the window at once.
TEST(ReplaceTarget, AnUnfinishedFileCanBeRemovedFromASignalHandler) {
    const CNamedTemporaryFiles named;
    CTempFolder dir;
    const std::string path = dir.Write("result.txt", kOldReport);
    CReplacingFile file(path);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.Write("half a report"));
    EXPECT_EQ(NamesIn(dir.Path()).size(), 2u);
    CReplacingFile::RemoveUnfinished();
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"result.txt"});
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(ReadBytes(path), kOldReport);
}

#ifdef __linux__
// Written as an unnamed file, a report being saved has no name that SIGKILL could leave behind.
TEST(ReplaceTarget, AnUnfinishedFileHasNoNameUntilItIsWhole) {
    CTempFolder dir;
    const int probe = open(dir.Path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) GTEST_SKIP() << "the temporary folder's file system has no unnamed files";
    close(probe);
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "abandoned");
        const std::string path = dir.Write("result.txt", kOldReport);
        fs::permissions(path, fs::perms(0640));
        {
            CReplacingFile file(path);
            ASSERT_TRUE(file.IsOpen());
            ASSERT_TRUE(file.Write("a whole report\r\n"));
            EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"result.txt"});
            EXPECT_EQ(ReadBytes(path), kOldReport);
            if (commit) {
                EXPECT_TRUE(file.Commit());
            }
        }
        EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"result.txt"});
        EXPECT_EQ(ReadBytes(path), commit ? "a whole report\r\n" : kOldReport);
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    }
}
#endif

// What `save` returns when run as a user who is not root, the only one whom rights bind: in a
// child process that gives root up when the tests run as root (as CI does).
std::string AsUnprivilegedUser(const std::function<std::string()>& save) {
    if (geteuid() != 0) return save();
    int result[2];
    if (pipe(result) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(result[0]);
        constexpr uid_t kNobody = 65534;
        const std::string text =
            setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0
                ? save()
                : "cannot give root up";
        const ssize_t written = write(result[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(result[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(result[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    close(result[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return text;
}

TEST(ReplaceTarget, RespectsTheRightsOfTheFileAndItsFolder) {
    for (const std::string extension : kExtensions) {
        SCOPED_TRACE(extension);
        CTempFolder dir;
        fs::permissions(dir.Path(), fs::perms(0755));
        // A file the user may not write is not replaced.
        const std::string locked = dir.Write("open/locked." + extension, kOldReport);
        fs::permissions(dir.PathOf("open"), fs::perms::all);
        fs::permissions(locked, fs::perms(0444));
        EXPECT_EQ(AsUnprivilegedUser([&] { return Save(locked); }),
                  "Cannot create the file " + locked + ": Permission denied");
        EXPECT_EQ(ReadBytes(locked), kOldReport);

        // In a folder where no file may be made, a file the user may write is not written in
        // place, where a failure part way would lose the old report with the new.
        const std::string shared = dir.Write("shared/shared." + extension, kOldReport);
        fs::permissions(dir.PathOf("shared"), fs::perms(0755));
        fs::permissions(shared, fs::perms(0666));
        EXPECT_EQ(AsUnprivilegedUser([&] { return Save(shared); }),
                  "Cannot replace " + shared + ": its folder is not writable");
        EXPECT_EQ(ReadBytes(shared), kOldReport);
        EXPECT_EQ(NamesIn(dir.PathOf("shared")), std::vector<std::string>{"shared." + extension});

        // A new file there is refused for the folder's own reason.
        const std::string made = dir.PathOf("shared/new." + extension);
        EXPECT_EQ(AsUnprivilegedUser([&] { return Save(made); }),
                  "Cannot create the file " + made + ": Permission denied");
        EXPECT_FALSE(fs::exists(made));
    }
}

#endif
