// The history of runs in its SQLite file: a run written and read back whole, the folders it is
// found by, several processes writing at once, a file that is damaged, of a newer layout or of
// something else (each refused and left as it was), and removing runs.
#include <sqlite3.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PythonReadBack.h"
#include "TempFolder.h"
#include "core/history/HistoryReport.h"
#include "core/history/RunHistory.h"
#include "core/run/RowStore.h"

namespace fs = std::filesystem;

namespace {

CountedFile File(const std::string& path, std::int64_t code, std::int64_t comment,
                 std::int64_t blank, CountMode mode = CountMode::kLanguages) {
    CountedFile file;
    FileStats stats;
    stats.nCode = code;
    stats.nComment = comment;
    stats.nBlank = blank;
    stats.nTotal = code + comment + blank;
    stats.nSize = 10 * stats.nTotal;
    FillCountedFile(file, path, stats, mode);
    return file;
}

// A run of folder with a C file and a header, and options away from every default, so that a
// field dropped on the way shows.
HistoryRun SampleRun(const std::string& folder, std::int64_t code = 7) {
    CRowStore rows;
    RunTotals totals;
    for (const CountedFile& file :
         {File(folder + "/a.c", code, 2, 1), File(folder + "/b.h", 3, 4, 0)}) {
        rows.Add(file);
        totals.Add(file.stats);
    }
    RunRequest request;
    request.folders = {folder};
    request.pattern = "*.c;*.h";
    request.skipFolders = "build*";
    request.excludeFiles = "*_test.c";
    request.useIgnoreFiles = false;
    request.followLinks = true;
    request.includeSubfolders = false;
    request.mode = CountMode::kClassic;
    return MakeHistoryRun(request, MixedLineMethod::kComment, rows, totals, true, 1700000000,
                          1700000042);
}

std::vector<HistoryRun> RunsOf(const std::string& path, const std::string& folder) {
    CRunHistory history;
    std::string error;
    EXPECT_EQ(history.Open(path, false, error), CRunHistory::OpenResult::kOpen) << error;
    std::vector<HistoryRun> runs;
    EXPECT_TRUE(history.RunsOf(folder, runs, error)) << error;
    return runs;
}

void Write(const std::string& path, HistoryRun& run) {
    const std::string message = WriteRunToHistory(path, run);
    ASSERT_EQ(message, "");
}

// Runs SQL on the file straight through SQLite, as another program would.
void ExecuteSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const std::string reason = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << reason;
}

TEST(RunHistory, RunIsReadBackAsItWasWritten) {
    CTempFolder dir;
    const std::string path = dir.PathOf("data/history.sqlite");  // its folder is made too
    const std::string folder = dir.Folder("tree");
    HistoryRun run = SampleRun(folder);
    ASSERT_EQ(run.types.size(), 2u);
    EXPECT_EQ(run.types[0].strType, "C source file");  // most code first
    Write(path, run);
    EXPECT_GT(run.id, 0);

    const std::vector<HistoryRun> runs = RunsOf(path, folder);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], run);
    EXPECT_EQ(runs[0].totals.nCode, 10);
    EXPECT_EQ(runs[0].totals.nBytes, 170);
}

TEST(RunHistory, FolderIsFoundByEverySpellingOfItAndByNoOtherFolder) {
    CTempFolder dir;
    const std::string path = dir.PathOf("history.sqlite");
    const std::string tree = dir.Folder("tree");
    const std::string other = dir.Folder("other");
    dir.Folder("treehouse");
    HistoryRun alone = SampleRun(tree + "/./sub/..//");
    Write(path, alone);
    const std::string spelled = Utf8FromPath(fs::path(tree).lexically_normal());
    EXPECT_EQ(alone.options.folders, (std::vector<CountedFolder>{{spelled, spelled}}));
    // One run of two folders belongs to the history of each.
    HistoryRun both = SampleRun(tree);
    both.options.folders = {{AbsoluteFolder(other), AbsoluteFolder(other)},
                            {AbsoluteFolder(tree), AbsoluteFolder(tree)}};
    Write(path, both);

    EXPECT_EQ(RunsOf(path, tree).size(), 2u);
    EXPECT_EQ(RunsOf(path, tree + "/").size(), 2u);
    EXPECT_EQ(RunsOf(path, other).size(), 1u);
    EXPECT_EQ(RunsOf(path, dir.PathOf("treehouse")).size(), 0u);
    EXPECT_EQ(RunsOf(path, dir.PathOf("tre")).size(), 0u);
    // Relative to where the reader stands.
    const fs::path here = fs::current_path();
    fs::current_path(dir.Path());
    const std::vector<HistoryRun> relative = RunsOf(path, "tree");
    fs::current_path(here);
    EXPECT_EQ(relative.size(), 2u);
}

TEST(RunHistory, RunsComeOldestFirstAndAreForgottenByNumberOrFolder) {
    CTempFolder dir;
    const std::string path = dir.PathOf("history.sqlite");
    const std::string tree = dir.Folder("tree");
    const std::string other = dir.Folder("other");
    std::vector<std::int64_t> ids;
    for (std::int64_t started : {300, 100, 200}) {
        HistoryRun run = SampleRun(tree);
        run.startedUtc = started;
        Write(path, run);
        ids.push_back(run.id);
    }
    HistoryRun elsewhere = SampleRun(other);
    Write(path, elsewhere);
    std::vector<std::int64_t> order;
    for (const HistoryRun& run : RunsOf(path, tree)) order.push_back(run.startedUtc);
    EXPECT_EQ(order, (std::vector<std::int64_t>{100, 200, 300}));

    CRunHistory history;
    std::string error;
    ASSERT_EQ(history.Open(path, false, error), CRunHistory::OpenResult::kOpen) << error;
    int removed = -1;
    ASSERT_TRUE(history.Forget({ids[1], 9999}, removed, error)) << error;
    EXPECT_EQ(removed, 1);  // the number no run has removes nothing
    EXPECT_EQ(RunsOf(path, tree).size(), 2u);
    ASSERT_TRUE(history.ForgetFolder(tree, removed, error)) << error;
    EXPECT_EQ(removed, 2);
    EXPECT_TRUE(RunsOf(path, tree).empty());
    EXPECT_EQ(RunsOf(path, other).size(), 1u);
    // A removed run leaves no types or folders behind, and its number is never given again.
    ExecuteSql(path,
               "CREATE TABLE leftovers AS SELECT run_id FROM run_types WHERE run_id NOT IN "
               "(SELECT id FROM runs) UNION ALL SELECT run_id FROM run_folders WHERE run_id "
               "NOT IN (SELECT id FROM runs)");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM leftovers", -1, &count, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(count, 0), 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
    HistoryRun later = SampleRun(tree);
    Write(path, later);
    EXPECT_GT(later.id, elsewhere.id);
}

TEST(RunHistory, MissingFileIsNotMadeByReading) {
    CTempFolder dir;
    const std::string path = dir.PathOf("history.sqlite");
    CRunHistory history;
    std::string error;
    EXPECT_EQ(history.Open(path, false, error), CRunHistory::OpenResult::kMissing);
    EXPECT_FALSE(fs::exists(path));
}

#ifndef _WIN32
// Several processes, each with its own connection, write at the same moment into a file none of
// them has made yet: every run of every one is kept.
TEST(RunHistory, ProcessesWritingAtOnceLoseNothing) {
    CTempFolder dir;
    const std::string path = dir.PathOf("history.sqlite");
    const std::string tree = dir.Folder("tree");
    constexpr int kProcesses = 6;
    constexpr int kRunsEach = 15;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            char byte;
            (void)!read(go[0], &byte, 1);  // all start together, at the close below
            int failed = 0;
            for (int r = 0; r < kRunsEach; ++r) {
                HistoryRun run = SampleRun(tree, 1000 * p + r);
                if (!WriteRunToHistory(path, run).empty()) ++failed;
            }
            _exit(failed);
        }
        children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "runs that one writer could not write";
    }
    std::vector<std::int64_t> codes;
    // The header's 3 code lines are in every run; the C file's tell the runs apart.
    for (const HistoryRun& run : RunsOf(path, tree)) codes.push_back(run.totals.nCode - 3);
    std::sort(codes.begin(), codes.end());
    std::vector<std::int64_t> expected;
    for (int p = 0; p < kProcesses; ++p)
        for (int r = 0; r < kRunsEach; ++r) expected.push_back(1000 * p + r);
    EXPECT_EQ(codes, expected);
}
#endif

// What the user finds in place of a history: each is refused with a reason, and the file keeps
// every byte it had, with nothing written beside it.
TEST(RunHistory, FileThatIsNoHistoryIsRefusedAndLeftAsItWas) {
    CTempFolder dir;
    const std::string tree = dir.Folder("tree");
    std::string damaged;
    {
        const std::string path = dir.PathOf("good.sqlite");
        HistoryRun run = SampleRun(tree);
        Write(path, run);
        ExecuteSql(path, "PRAGMA wal_checkpoint(TRUNCATE)");
        damaged = ReadBytes(path);
        // The header stays, the pages after it are overwritten.
        ASSERT_GT(damaged.size(), 1024u);
        for (std::size_t i = 100; i < damaged.size(); ++i) damaged[i] = char(0xA5 ^ (i & 0x3F));
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"text", std::string("not a database at all, but some notes the user keeps\n"),
         "not a database"},
        {"damaged", damaged, "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.PathOf(std::string(c.name) + ".sqlite");
        WriteBytes(path, c.bytes);
        HistoryRun run = SampleRun(tree);
        const std::string message = WriteRunToHistory(path, run);
        EXPECT_EQ(message.rfind("the history was not written: " + path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
        EXPECT_EQ(ReadBytes(path), c.bytes);
        EXPECT_FALSE(fs::exists(path + "-wal"));
        EXPECT_FALSE(fs::exists(path + "-journal"));
    }
}

TEST(RunHistory, LayoutIsCheckedOnOpen) {
    CTempFolder dir;
    const std::string tree = dir.Folder("tree");
    struct Case {
        const char* name;
        const char* sql;  // makes the file before the history opens it
        const char* reason;
    };
    const Case cases[] = {
        {"newer", "CREATE TABLE runs (id INTEGER PRIMARY KEY); PRAGMA user_version = 2",
         "written by a newer Tallix (layout 2, this one reads 1); it is left as it is"},
        {"foreign", "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')",
         "a database of something else"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.PathOf(std::string(c.name) + ".sqlite");
        ExecuteSql(path, c.sql);
        const std::string before = ReadBytes(path);
        CRunHistory history;
        std::string error;
        EXPECT_EQ(history.Open(path, true, error), CRunHistory::OpenResult::kFailed);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        HistoryRun run = SampleRun(tree);
        EXPECT_NE(WriteRunToHistory(path, run), "");
        EXPECT_EQ(ReadBytes(path), before);
    }
    // The version this build writes opens again, as a file of an earlier start would.
    const std::string path = dir.PathOf("current.sqlite");
    HistoryRun run = SampleRun(tree);
    Write(path, run);
    Write(path, run);
    EXPECT_EQ(RunsOf(path, tree).size(), 2u);
}

TEST(HistoryReport, TableAlignsTheRunsAndNotesTheUnusualOnes) {
    HistoryRun first = SampleRun("/src/tree");
    first.id = 3;
    first.startedUtc = 1767225600;  // 2026-01-01 00:00 UTC
    first.stopped = false;
    first.options.pattern = "*.c;\x1b[2J";
    HistoryRun second = SampleRun("/src/tree", 1234);
    second.id = 12;
    second.startedUtc = 1767225600 + 86400 + 3723;
    second.options.folders.push_back({"/src/other", "/src/other"});
    std::ostringstream out;
    WriteHistoryTable(out, {first, second});
    EXPECT_EQ(out.str(),
              "Run  Date              Pattern   Files  Code  Comment  Blank  Note\n"
              "  3  2026-01-01 00:00  *.c;?[2J      2    10        6      1\n"
              " 12  2026-01-02 01:02  *.c;*.h       2  1237        6      1  stopped, +1 folder\n");
    // Without a note, no Note column.
    std::ostringstream plain;
    WriteHistoryTable(plain, {first});
    EXPECT_EQ(plain.str().substr(0, plain.str().find('\n')),
              "Run  Date              Pattern   Files  Code  Comment  Blank");
}

TEST(HistoryReport, JsonDocumentReadsBackInPython) {
    CTempFolder dir;
    HistoryRun run = SampleRun("/src/tr\"ee");
    run.id = 5;
    run.types[1].strType = "Header \xff";
    const std::string path = dir.PathOf("history.json");
    {
        std::ostringstream out;
        WriteHistoryJson(out, "/src/tr\"ee", {run, run});
        WriteBytes(path, out.str());
    }
    std::string skip;
    const auto read = ReadBackWithPythonScript("core/history/read_history_json.py", path,
                                               "history document", skip);
    if (!read) GTEST_SKIP() << skip;
    EXPECT_EQ(read->nExitCode, 0);
    const std::string line =
        "5 /src/tr\"ee True classic 10 C source file=7,Header \xef\xbf\xbd=3\n";
    EXPECT_EQ(read->output, "/src/tr\"ee\n" + line + line);

    std::ostringstream empty;
    WriteHistoryJson(empty, "/x", {});
    EXPECT_EQ(empty.str(), "{\n  \"folder\": \"/x\",\n  \"runs\": []\n}\n");
}

}  // namespace
