#include "core/engine/StringLog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Printers.h"
#include "TempFolder.h"
#include "core/engine/CountFile.h"

namespace {

TEST(StringLog, WritesTheHeaderOnlyIntoAnEmptyLogAndEndsLinesWithCrLf) {
    CTempFolder folder;
    const std::string logPath = folder.PathOf("log.txt");
    AppendStringLogEntry(logPath, "/src/a.c", 12);
    AppendStringLogEntry(logPath, "/src/b b.c", 3'000'000'000);
    EXPECT_EQ(ReadBytes(logPath),
              "File\tLine\tWrong\r\n"
              "/src/a.c\t12\ta string return without \\\r\n"
              "/src/b b.c\t3000000000\ta string return without \\\r\n");

    // A log of an earlier run keeps what it holds and gets no second header.
    const std::string earlier = folder.Write("earlier.txt", "old entry\r\n");
    AppendStringLogEntry(earlier, "/src/a.c", 1);
    EXPECT_EQ(ReadBytes(earlier), "old entry\r\n/src/a.c\t1\ta string return without \\\r\n");

    // An empty file that exists is empty all the same.
    const std::string empty = folder.Write("empty.txt", "");
    AppendStringLogEntry(empty, "/src/a.c", 1);
    EXPECT_EQ(ReadBytes(empty), "File\tLine\tWrong\r\n/src/a.c\t1\ta string return without \\\r\n");
}

TEST(StringLog, TheEntriesOfAFileAtOnceAreTheEntriesOneByOne) {
    CTempFolder folder;
    const std::string name = "/src/a\tb.c";
    // Enough lines that the entries take more than one block.
    std::vector<std::int64_t> many;
    for (std::int64_t line = 1; line <= 5000; line += 2) many.push_back(line);
    const std::vector<std::int64_t> cases[] = {{}, {7}, {3, 3, 12}, many};
    int index = 0;
    for (const std::vector<std::int64_t>& lines : cases) {
        for (const char* earlier : {"", "old entry\r\n"}) {
            const std::string tag = std::to_string(index++);
            const std::string together = folder.Write("together" + tag + ".txt", earlier);
            const std::string apart = folder.Write("apart" + tag + ".txt", earlier);
            AppendStringLogEntries(together, name, lines);
            for (const std::int64_t line : lines) AppendStringLogEntry(apart, name, line);
            EXPECT_EQ(ReadBytes(together), ReadBytes(apart)) << lines.size() << " lines";
        }
    }
    // No entries open nothing: a missing log stays missing.
    AppendStringLogEntries(folder.PathOf("missing.txt"), name, {});
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("missing.txt")));
}

TEST(StringLog, WritesControlCharactersOfTheNameAsQuestionMarks) {
    CTempFolder folder;
    const std::string logPath = folder.PathOf("log.txt");
    AppendStringLogEntry(logPath, "/src/a\tb\r\nforged.c\t7\x1b[0m\x7f.c", 3);
    EXPECT_EQ(ReadBytes(logPath),
              "File\tLine\tWrong\r\n"
              "/src/a?b??forged.c?7?[0m?.c\t3\ta string return without \\\r\n");
}

TEST(StringLog, CountFileAppendsTheEntriesOfEveryFileInOrder) {
    CTempFolder folder;
    const std::string logPath = folder.PathOf("log.txt");
    const std::string first = folder.Write("first.c", "a = \"x\ny;\"\nb = \"z\n");
    const std::string second = folder.Write("second.java", "\"\n");
    CountFile(1, first, MixedLineMethod::kBoth, logPath);
    CountFile(11, second, MixedLineMethod::kCode, logPath);
    CountFile(3, second, MixedLineMethod::kCode, logPath);  // a plain file writes nothing
    EXPECT_EQ(ReadBytes(logPath), "File\tLine\tWrong\r\n" + first +
                                      "\t1\ta string return without \\\r\n" + first +
                                      "\t3\ta string return without \\\r\n" + second +
                                      "\t1\ta string return without \\\r\n");
}

TEST(StringLog, LosesEntriesSilentlyWhenTheLogCannotBeOpened) {
    CTempFolder folder;
    const std::string logPath = folder.PathOf("no such folder/log.txt");
    const std::string source = folder.Write("a.c", "s = \"abc\ndef\";\n");
    AppendStringLogEntry(logPath, source, 1);
    std::vector<std::int64_t> suspicious;
    const FileStats gathered = CountFile(1, source, MixedLineMethod::kBoth, suspicious);
    EXPECT_EQ(suspicious, std::vector<std::int64_t>{1});
    EXPECT_EQ(CountFile(1, source, MixedLineMethod::kBoth, logPath), gathered);
    EXPECT_EQ(gathered, (FileStats{15, 2, 2, 0, 0}));
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("no such folder")));

    // A folder in the log's place cannot be written either.
    EXPECT_EQ(CountFile(1, source, MixedLineMethod::kBoth, folder.PathOf("")), gathered);
}

}  // namespace
