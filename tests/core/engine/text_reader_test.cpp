#include "core/engine/TextReader.h"

#include <gtest/gtest.h>

#include <cerrno>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "FileLease.h"
#include "Portable.h"
#include "Printers.h"
#include "TempFolder.h"
#include "WindowReading.h"
#include "core/engine/CountFile.h"

inline void PrintTo(OpenResult result, std::ostream* os) {
    *os << (result == OpenResult::kOpened       ? "opened"
            : result == OpenResult::kCannotOpen ? "cannot open"
                                                : "not a file");
}

namespace {

std::string TextOfLength(std::size_t length) {
    std::string text(length, 'a');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>("ab\r\n/*\"x"[i % 8]);
    return text;
}

// The reader gives each byte once, in order, whether the classifier stops at the limit or a
// little after it, through windows of every size the reads leave.
TEST(TextReader, GivesEveryByteOnceThroughWindowsOfAnySeam) {
    CTempFolder folder;
    for (const std::size_t length : {0, 1, 64, 65, 129, 1000, 5000}) {
        const std::string text = TextOfLength(length);
        const auto atLimit = [](const CTextWindow& w) { return w.limit; };
        const auto pastLimit = [](const CTextWindow& w) {
            return w.eof ? w.end : w.limit + (w.offset % 19);
        };
        for (const auto& resume : {std::function<const char*(const CTextWindow&)>(atLimit),
                                   std::function<const char*(const CTextWindow&)>(pastLimit)}) {
            CTextReader inPlace(text);
            EXPECT_EQ(ReadAll(inPlace, text, resume), text);
            EXPECT_EQ(inPlace.Size(), std::int64_t(length));
            for (const std::size_t piece : {1, 5, 64, 300}) {
                CTextReader pieces(text, 200, piece);
                EXPECT_EQ(ReadAll(pieces, text, resume), text) << length << " " << piece;
                EXPECT_EQ(pieces.Size(), std::int64_t(length));
            }
            CTextReader file(150);
            const std::string path = folder.Write("text.txt", text);
            ASSERT_TRUE(file.Open(path));
            EXPECT_EQ(ReadAll(file, text, resume), text) << length;
            EXPECT_EQ(file.Size(), std::int64_t(length));

            // The first window read ahead, as by the walk of a run reading ahead; a file read
            // ahead and then left unread leaves nothing behind for the next one.
            CTextReader ahead(150);
            ASSERT_EQ(ahead.OpenFile(folder.Write("other.txt", "other\n")), OpenResult::kOpened);
            ahead.Prefetch();
            ASSERT_EQ(ahead.OpenFile(path), OpenResult::kOpened);
            ahead.Prefetch();
            EXPECT_EQ(ReadAll(ahead, text, resume), text) << length;
            EXPECT_EQ(ahead.Size(), std::int64_t(length));
        }
    }
}

// The line rule on a few texts, read from memory and from a file with the buffer of every run.
TEST(TextReader, SplitsLinesAtLineFeedsAndDropsTheCarriageReturnBeforeThem) {
    const struct {
        std::string text;
        std::int64_t total;
        std::int64_t blank;
    } cases[] = {
        {"", 0, 0},
        {"\n", 1, 1},
        {"a\n\nb\n", 3, 1},
        {"a\n\nb", 3, 1},  // no final line feed
        {"a\r\n\r\nb\r\n", 3, 1},
        {"a\rb\n", 1, 0},  // a carriage return elsewhere stays
        {"\r", 1, 1},
        {" \t\v\f\r\n\r\r\n", 2, 2},
    };
    CTempFolder folder;
    for (const auto& c : cases) {
        const FileStats expected{std::int64_t(c.text.size()), c.total, 0, 0, c.blank};
        CTextReader memory(c.text);
        EXPECT_EQ(CountPlainLines(memory), expected) << c.text;
        EXPECT_EQ(CountPlainFile(folder.Write("case.txt", c.text)), expected) << c.text;
    }
}

TEST(TextReader, RefusesMissingFilesAndFolders) {
    CTempFolder folder;
    CTextReader reader;
    EXPECT_FALSE(reader.Open(folder.PathOf("missing.c")));
    EXPECT_FALSE(reader.Open(folder.PathOf("")));
}

// Only a regular file or a link to one is read: a pipe would wait for a writer for ever, and a
// device such as /dev/zero would feed one endless line. On Windows: only a file on a disk.
TEST(TextReader, OpensOnlyRegularFilesAndLinksToThemAndNeverWaits) {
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
            CTextReader reader;
            std::vector<std::int64_t> suspicious;
            const OpenResult opened = reader.OpenFile(c.path);
            return Outcome{opened,
                           CountFoundFile(1, c.path, nullptr, MixedLineMethod::kBoth, suspicious),
                           CountFile(1, c.path, MixedLineMethod::kBoth, suspicious)};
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
TEST(TextReader, OpensAFileUnderALeaseOnceTheLeaseIsGivenUp) {
    CTempFolder folder;
    const std::string path = folder.Write("leased.c", "int a; // note\n");
    CFileLease lease(path);
    if (!lease.Held()) GTEST_SKIP() << "no file leases here";
    std::future<FileStats> counted = std::async(std::launch::async, [&] {
        return CountFile(1, path, MixedLineMethod::kBoth, folder.PathOf("log.txt"));
    });
    EXPECT_TRUE(lease.AwaitOpener()) << "the count never asked for the file";
    lease.Release();
    EXPECT_EQ(counted.get(), (FileStats{15, 1, 1, 1, 0}));
}

// A file that cannot be opened is a row of zeros, whatever its kind.
// A file that cannot be opened says why, so that a run can tell it from an empty file.
TEST(CountFile, AFileThatCannotBeOpenedCarriesTheReason) {
    CTempFolder folder;
    std::vector<std::int64_t> suspicious;
    EXPECT_EQ(CountFile(kKindBasic, folder.PathOf("missing.bas"),
                        MixedLineMethod::kBoth, suspicious)
                  .nOpenError,
              ENOENT);
    EXPECT_EQ(CountFile(kKindBasic, folder.Write("here.bas", ""), MixedLineMethod::kBoth, suspicious)
                  .nOpenError,
              0);
}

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
            // Zeros, whatever the system told of why.
            const auto counts = [](FileStats stats) {
                stats.nOpenError = 0;
                return stats;
            };
            EXPECT_EQ(counts(CountFile(kind, path, MixedLineMethod::kBoth, logPath)), FileStats{})
                << path << " " << kind;
            EXPECT_EQ(counts(CountFile(kind, path, MixedLineMethod::kBoth, suspicious)),
                      FileStats{})
                << path << " " << kind;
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
    EXPECT_EQ(CountFile(1, path, MixedLineMethod::kBoth, folder.PathOf("log.txt")),
              (FileStats{15, 1, 1, 1, 0}));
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
    EXPECT_EQ(CountFile(1, path, MixedLineMethod::kBoth, folder.PathOf("log.txt")), expected);
}

}  // namespace
