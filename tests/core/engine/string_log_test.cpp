#include "core/engine/StringLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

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
    AppendStringLogEntry(logPath,
                         "/src/csi\xC2\x9B"
                         "2J rtl\xE2\x80\xAEgpj\xE2\x81\xA6.c",
                         4);
    EXPECT_EQ(ReadBytes(logPath),
              "File\tLine\tWrong\r\n"
              "/src/a?b??forged.c?7?[0m?.c\t3\ta string return without \\\r\n"
              "/src/csi?2J rtl?gpj?.c\t4\ta string return without \\\r\n");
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

TEST(StringLog, ARunsLogTellsNothingWhileItWorks) {
    CTempFolder folder;
    const std::string real = folder.Write("logs/real.txt", "");
    const std::string link = folder.PathOf("link.txt");
    std::error_code noLinks;
    std::filesystem::create_symlink(real, link, noLinks);
    const std::string logPath = noLinks ? real : link;  // a link to a log is the log
    CStringLog log;
    log.Append(logPath, "/src/a.c", {1, 4});
    log.Append(logPath, "/src/b.c", {});
    log.Append(logPath, "/src/b.c", {2});
    EXPECT_EQ(log.LogFailure(), "");
    EXPECT_EQ(ReadBytes(real),
              "File\tLine\tWrong\r\n"
              "/src/a.c\t1\ta string return without \\\r\n"
              "/src/a.c\t4\ta string return without \\\r\n"
              "/src/b.c\t2\ta string return without \\\r\n");
}

#ifndef _WIN32
// Whatever stands in the log's place, an entry neither waits for it nor is lost without a word:
// the first failure is told, and that log is not tried again in the run.
TEST(StringLog, ALogThatCannotBeWrittenIsToldOnceAndLeftAlone) {
    CTempFolder folder;
    const std::string fifo = folder.PathOf("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string read = folder.PathOf("read fifo");
    ASSERT_EQ(mkfifo(read.c_str(), 0600), 0);
    // A reader that never reads: a log written into it would fill the pipe and wait.
    const int reader = open(read.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {fifo, "it is not a regular file"},
        {read, "it is not a regular file"},
        {"/dev/full", "it is not a regular file"},
        {folder.Folder("folder"), "it is a folder"},
        {folder.PathOf("no such folder/log.txt"), "No such file or directory"},
    };
    // Enough entries to fill a pipe many times over.
    std::vector<std::int64_t> lines(20000);
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = static_cast<std::int64_t>(i + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CStringLog log;
        log.Append(c.path, "/src/a.c", lines);
        const std::string told =
            "cannot write the log '" + c.path + "': " + c.reason + "; the run goes on without it";
        EXPECT_EQ(log.LogFailure(), told);
        log.Append(c.path, "/src/b.c", {1});
        EXPECT_EQ(log.LogFailure(), told);
    }
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the pipe got an entry";
    close(reader);
}

// A log whose writes start failing part way, as on a full disk (the file size limit here).
TEST(StringLog, AFailedWriteDisablesTheLogForTheRestOfTheRun) {
    CTempFolder folder;
    const std::string logPath = folder.PathOf("log.txt");
    const std::string other = folder.PathOf("other.txt");
    CStringLog log;
    {
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        log.Append(logPath, "/src/a.c", {1, 2, 3, 4, 5});
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_EQ(log.LogFailure(),
              "cannot write the log '" + logPath + "': File too large; the run goes on without it");
    const std::string written = ReadBytes(logPath);
    log.Append(logPath, "/src/b.c", {1});
    EXPECT_EQ(ReadBytes(logPath), written);  // not tried again, though it could be written now

    // A log named afresh, as the setting may be changed during a run, is tried.
    log.Append(other, "/src/b.c", {1});
    EXPECT_EQ(ReadBytes(other), "File\tLine\tWrong\r\n/src/b.c\t1\ta string return without \\\r\n");
}
#endif

}  // namespace
