#include "engine/LineReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Printers.h"
#include "TempFolder.h"
#include "engine/FileKind.h"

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

// A file that cannot be opened is a row of zeros, whatever its kind.
TEST(CountFile, GivesZerosForAFileThatCannotBeOpened) {
    CTempFolder folder;
    std::vector<std::string> paths = {folder.PathOf("missing.c"), folder.PathOf("")};
    if (::geteuid() != 0) {  // root reads a file of mode 000 all the same
        paths.push_back(folder.Write("locked.c", "int x;\n\"\n"));
        ASSERT_EQ(::chmod(paths.back().c_str(), 0), 0);
    }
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
    const int holder = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_EQ(CountFile(1, path, 1, folder.PathOf("log.txt")), (FileStats{15, 1, 1, 1, 0}));
    ::close(holder);
}

TEST(CountFile, CountsAFileOfOneLineOf200Megabytes) {
    CTempFolder folder;
    const std::int64_t length = 200 * 1000 * 1000;
    const std::string path = folder.PathOf("huge.c");
    {
        std::ofstream out(path, std::ios::binary);
        const std::string chunk(1000 * 1000, 'x');
        for (int i = 0; i < 200; ++i) out << chunk;
        out << "\r\n// after it";
    }
    const FileStats expected{length + 13, 2, 1, 1, 0};
    EXPECT_EQ(CountFile(1, path, 1, folder.PathOf("log.txt")), expected);
}

}  // namespace
