#include "engine/LineReader.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "FileLease.h"
#include "Portable.h"
#include "Printers.h"
#include "TempFolder.h"
#include "engine/FileKind.h"

inline void PrintTo(OpenResult result, std::ostream* os) {
    *os << (result == OpenResult::kOpened       ? "opened"
            : result == OpenResult::kCannotOpen ? "cannot open"
                                                : "not a file");
}

namespace {

std::vector<std::string> ReadAll(CLineReader& reader) {
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.ReadLine(line)) lines.emplace_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

// Each text is read from memory and from a file, which must give the same lines.
TEST(LineReader, SplitsAtLineFeedsAndDropsTheCarriageReturnBeforeThem) {
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},  // no final line feed
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\n", {"a\rb"}},  // a carriage return elsewhere stays
        {"a\r", {"a\r"}},
        {"a\r\r\n", {"a\r"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    CTempFolder folder;
    for (const auto& c : cases) {
        CLineReader memory(c.text);
        EXPECT_EQ(ReadAll(memory), c.lines) << c.text;
        EXPECT_EQ(memory.Size(), std::int64_t(c.text.size()));

        CLineReader file;
        ASSERT_TRUE(file.Open(folder.Write("case.txt", c.text)));
        EXPECT_EQ(ReadAll(file), c.lines) << c.text;
        EXPECT_EQ(file.Size(), std::int64_t(c.text.size()));  // carriage returns included
    }
}

// Lines that straddle reads, fill a whole buffer or are many buffers long.
TEST(LineReader, ReadsLinesAcrossAndBeyondItsBuffer) {
    Lines expected;
    std::string text;
    const std::size_t lengths[] = {0,       1,       100,     4095,      70'000,
                                   262'143, 262'144, 262'145, 1'000'000, 3};
    for (int round = 0; round < 3; ++round) {
        for (std::size_t length : lengths) {
            expected.push_back(std::string(length, char('a' + expected.size() % 26)));
            text += expected.back();
            text += (expected.size() % 2) ? "\r\n" : "\n";
        }
    }
    CTempFolder folder;
    CLineReader reader;
    ASSERT_TRUE(reader.Open(folder.Write("long.txt", text)));
    EXPECT_EQ(ReadAll(reader), expected);
    EXPECT_EQ(reader.Size(), std::int64_t(text.size()));
}

TEST(LineReader, RefusesMissingFilesAndFolders) {
    CTempFolder folder;
    CLineReader reader;
    EXPECT_FALSE(reader.Open(folder.PathOf("missing.c")));
    EXPECT_FALSE(reader.Open(folder.PathOf("")));
}

// Only a regular file or a link to one is read: a pipe would wait for a writer for ever, and a
// device such as /dev/zero would feed one endless line. On Windows: only a file on a disk.
TEST(LineReader, OpensOnlyRegularFilesAndLinksToThemAndNeverWaits) {
    CTempFolder folder;
    const std::string file = folder.Write("file.c", "int a;\n");
#ifdef _WIN32
    const struct {
        std::string path;
        OpenResult expected;
    } cases[] = {
        {file, OpenResult::kOpened},
        {"\\\\.\\NUL", OpenResult::kNotAFile},
        {folder.Folder("sub"), OpenResult::kNotAFile},
        {folder.PathOf("missing.c"), OpenResult::kCannotOpen},
    };
#else
    const std::string pipe = folder.PathOf("pipe.c");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto link = [&](const char* name, const std::string& target) {
        const std::string path = folder.PathOf(name);
        EXPECT_EQ(::symlink(target.c_str(), path.c_str()), 0);
        return path;
    };
    const struct {
        std::string path;
        OpenResult expected;
    } cases[] = {
        {file, OpenResult::kOpened},
        {link("file-link.c", file), OpenResult::kOpened},
        {pipe, OpenResult::kNotAFile},
        {link("pipe-link.c", pipe), OpenResult::kNotAFile},
        {link("zero.c", "/dev/zero"), OpenResult::kNotAFile},
        {"/dev/null", OpenResult::kNotAFile},
        {folder.Folder("sub"), OpenResult::kNotAFile},
        {folder.PathOf("missing.c"), OpenResult::kCannotOpen},
        {link("dangling.c", "missing.c"), OpenResult::kCannotOpen},
    };
#endif
    for (const auto& c : cases) {
        struct Outcome {
            OpenResult opened;
            std::optional<FileStats> found;
            FileStats counted;
        };
        std::future<Outcome> outcome = std::async(std::launch::async, [&] {
            CLineReader reader;
            std::vector<std::int64_t> suspicious;
            const OpenResult opened = reader.OpenFile(c.path);
            return Outcome{opened, CountFoundFile(1, c.path, nullptr, 1, suspicious),
                           CountFile(1, c.path, 1, suspicious)};
        });
        if (outcome.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << c.path << " is still being opened";
#ifndef _WIN32
            while (outcome.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
                ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets a waiting open return
            }
#endif
        }
        const Outcome got = outcome.get();
        EXPECT_EQ(got.opened, c.expected) << c.path;
        EXPECT_EQ(got.found.has_value(), c.expected != OpenResult::kNotAFile) << c.path;
        const std::int64_t size = c.expected == OpenResult::kOpened ? 7 : 0;
        EXPECT_EQ(got.counted.nSize, size) << c.path;
    }
}

// A program may hold a lease on a file (file servers do), and a non-blocking open of it is
// refused: the file is opened all the same, once the lease is given up, as any reader opens it.
TEST(LineReader, OpensAFileUnderALeaseOnceTheLeaseIsGivenUp) {
    CTempFolder folder;
    const std::string path = folder.Write("leased.c", "int a; // note\n");
    CFileLease lease(path);
    if (!lease.Held()) GTEST_SKIP() << "no file leases here";
    std::future<FileStats> counted = std::async(
        std::launch::async, [&] { return CountFile(1, path, 1, folder.PathOf("log.txt")); });
    EXPECT_TRUE(lease.AwaitOpener()) << "the count never asked for the file";
    lease.Release();
    EXPECT_EQ(counted.get(), (FileStats{15, 1, 1, 1, 0}));
}

// A file that cannot be opened is a row of zeros, whatever its kind.
TEST(CountFile, GivesZerosForAFileThatCannotBeOpened) {
    CTempFolder folder;
    std::vector<std::string> paths = {folder.PathOf("missing.c"), folder.PathOf(""),
                                      folder.PathOf("unopenable.c")};
    const CUnopenableFile unopenable(paths.back());
#ifndef _WIN32
    if (::geteuid() != 0) {  // root reads a file of mode 000 all the same
        paths.push_back(folder.Write("locked.c", "int x;\n\"\n"));
        ASSERT_EQ(::chmod(paths.back().c_str(), 0), 0);
    }
#endif
    const std::string logPath = folder.PathOf("log.txt");
    for (const std::string& path : paths) {
        for (FileKind kind : {1, 12, 15, 3, -1}) {
            std::vector<std::int64_t> suspicious;
            EXPECT_EQ(CountFile(kind, path, 1, logPath), FileStats{}) << path << " " << kind;
            EXPECT_EQ(CountFile(kind, path, 1, suspicious), FileStats{}) << path << " " << kind;
            EXPECT_TRUE(suspicious.empty());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(logPath));
}

// Another program may hold the file open, even with an exclusive lock: it is counted all the same.
TEST(CountFile, CountsAFileThatAnotherProgramHoldsOpen) {
    CTempFolder folder;
    const std::string path = folder.Write("held.c", "int a; // note\n");
    const CHeldFile holder(path);
    EXPECT_EQ(CountFile(1, path, 1, folder.PathOf("log.txt")), (FileStats{15, 1, 1, 1, 0}));
}

TEST(CountFile, CountsAFileOfOneLineOf200Megabytes) {
    CTempFolder folder;
    const std::int64_t length = 200 * 1000 * 1000;
    const std::string path = folder.PathOf("huge.c");
    {
        std::ofstream out(OpenablePath(path), std::ios::binary);
        const std::string chunk(1000 * 1000, 'x');
        for (int i = 0; i < 200; ++i) out << chunk;
        out << "\r\n// after it";
    }
    const FileStats expected{length + 13, 2, 1, 1, 0};
    EXPECT_EQ(CountFile(1, path, 1, folder.PathOf("log.txt")), expected);
}

}  // namespace
