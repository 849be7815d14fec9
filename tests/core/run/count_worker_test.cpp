/*
 * Runs the worker over real files in temporary folders and checks what it told its sink. A test
 * writes a tree, calls CountWorker with a CRecordingRun on its folder, then compares the recorded
 * events, rows and totals. Hooks run inside the worker's own sink calls, so a stop or a change of
 * settings falls at a known file. Two tests make no run and call FillCountedFile directly, on how
 * a path is split and how a record is reused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Portable.h"
#include "RecordingRun.h"
#include "TempFolder.h"
#include "core/run/CountWorker.h"
#include "core/run/CountedFile.h"

namespace {

using Strings = std::vector<std::string>;

// What the sink is told of each counted file, in order.
Strings FileEvents(const std::string& path) { return {"progress " + path, "counted " + path}; }

TEST(CountWorkerTest, ReportsEachMatchingFileAndFinishes) {
    CTempFolder tree;
    const std::string code = tree.Write("src/main.c", "int x; /* note */\n\n// only\nint y;\n");
    const std::string empty = tree.Write("src/empty.c", "");
    tree.Write("src/skip.txt", "not counted\n");
    CRecordingRun host(tree.PathOf("src"), "*.c");
    CountWorker(host);

    ASSERT_EQ(host.m_rows.size(), 2u);
    // Listing order is left open, so the expected events follow the order of the rows. A file's
    // progress must still come directly before its counted, and the finish once, last.
    Strings expected;
    for (const RecordedRow& row : host.m_rows) {
        const Strings events = FileEvents(row.fullPath);
        expected.insert(expected.end(), events.begin(), events.end());
    }
    expected.push_back("finish over");
    EXPECT_EQ(host.m_events, expected);

    using Cells = std::array<std::string, kColumnCount>;
    const auto rowOf = [&](const std::string& path) {
        const auto row = std::find_if(host.m_rows.begin(), host.m_rows.end(),
                                      [&](const RecordedRow& r) { return r.fullPath == path; });
        if (row != host.m_rows.end()) return row->cells;
        // ASSERT cannot be used in a lambda that returns a value, so a missing row adds a failure
        // and gives empty cells instead of dereferencing the end.
        ADD_FAILURE() << "no row for " << path;
        return Cells{};
    };
    EXPECT_EQ(rowOf(code),
              (Cells{"main.c", tree.PathOf("src"), "4", "2", "2", "1", "C source file"}));
    EXPECT_EQ(rowOf(empty),
              (Cells{"empty.c", tree.PathOf("src"), "0", "0", "0", "0", "C source file"}));

    EXPECT_EQ(host.m_totals.nFiles, 2);
    EXPECT_EQ(host.m_totals.nBytes, static_cast<std::int64_t>(std::filesystem::file_size(code)));
    EXPECT_EQ(host.m_totals.nTotal, 4);
}

TEST(CountWorkerTest, RowFolderIsThePathUpToTheLastSeparator) {
    const FileStats stats{10, 3, 2, 1, 0};
    CountedFile file;
    // The last separator is at index 0, so the folder is empty, not "/", just as for the bare name
    // x.c below.
    FillCountedFile(file, "/a.c", stats);
    EXPECT_EQ(file.Folder(), "");
    EXPECT_EQ(file.Name(), "a.c");
    FillCountedFile(file, "/src/lib/Makefile", stats);
    EXPECT_EQ(file.Folder(), "/src/lib");
    EXPECT_EQ(file.Name(), "Makefile");
    EXPECT_EQ(file.typeName, "File");
    FillCountedFile(file, "x.c", stats);
    EXPECT_EQ(file.Folder(), "");
    EXPECT_EQ(file.Name(), "x.c");
}

// The worker fills the same counted file for every file: nothing of the earlier, longer texts
// may show through.
TEST(CountWorkerTest, AFileFilledOverAnotherIsTheFileFilledAnew) {
    const FileStats big{123456789, 100000000, 20000000, 3456789, 987654321};
    const FileStats small{10, 1, 0, 0, 1};
    const char* const paths[] = {"/a/very/long/folder/name/with/many/parts/source_file_name.java",
                                 "/b.C", "x", "/src/noext", "/q/r.unknownextension", "/b.C"};
    CountedFile file;
    for (const char* path : paths) {
        // Big goes before small, so under each path long numbers are overwritten by short ones.
        for (const FileStats& stats : {big, small}) {
            FillCountedFile(file, path, stats);
            CountedFile fresh;
            FillCountedFile(fresh, path, stats);
            EXPECT_EQ(RecordRow(file).cells, RecordRow(fresh).cells) << path;
            EXPECT_EQ(file.fullPath, fresh.fullPath);
            EXPECT_EQ(file.stats, fresh.stats);
        }
    }
    EXPECT_EQ(file.typeName, "C source file");
    EXPECT_EQ(RecordRow(file).cells[kTotalColumn], "1");
}

TEST(CountWorkerTest, AFileThatCannotBeOpenedGivesARowOfZerosAndCountsAsAFile) {
    CTempFolder tree;
    tree.Write("real.c", "int x;\n");
    const CUnopenableFile unopenable(tree.PathOf("gone.c"));
    CRecordingRun host(tree.PathOf(""));
    CountWorker(host);
    ASSERT_EQ(host.m_rows.size(), 2u);
    const RecordedRow& gone =
        host.m_rows[0].fullPath == tree.PathOf("gone.c") ? host.m_rows[0] : host.m_rows[1];
    EXPECT_EQ(gone.cells[kTotalColumn], "0");
    EXPECT_EQ(gone.cells[kBlankColumn], "0");
    EXPECT_EQ(host.m_totals.nFiles, 2);
    // All 7 bytes are those of real.c; the file that could not be opened adds none.
    EXPECT_EQ(host.m_totals.nBytes, 7);
}

// Names that are devices on Windows (in any case, with any extension) are files like any other
// in a folder; names in any script too.
TEST(CountWorkerTest, CountsFilesOfAnyNameIncludingThoseWindowsReserves) {
    CTempFolder tree;
    const std::vector<std::string> names = {"aux.h",       "CON.c",        "nul.cpp",
                                            "prn.hpp",     "com1.h",       "LPT1.c",
                                            "中文/注释.c", "Café/naïve.h", "emoji 😀/🚀.c"};
    // Each file is 16 bytes: 8 for the code line, 6 for the comment and 2 for the blank one. With
    // \r\n as one line end that is three lines, and the 9 files come to 144 bytes.
    for (const std::string& name : names) tree.Write(name, "int a;\r\n// b\r\n\r\n");
    CRecordingRun host(tree.PathOf(""));
    CountWorker(host);

    std::vector<std::string> counted;
    for (const RecordedRow& row : host.m_rows) {
        counted.push_back(row.fullPath);
        EXPECT_EQ(row.cells[kTotalColumn], "3") << row.fullPath;
        EXPECT_EQ(row.cells[kCommentColumn], "1") << row.fullPath;
    }
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back(tree.PathOf(name));
    std::sort(counted.begin(), counted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(host.m_totals.nBytes, static_cast<std::int64_t>(16 * names.size()));
}

TEST(CountWorkerTest, AStopDuringAFileLetsThatFileFinishAndReportsNothingAfterIt) {
    CTempFolder tree;
    for (int i = 0; i < 4; ++i) tree.Write(Numbered("f", i, ".c"), "int a;\n");
    tree.Write("sub/later.c");
    CRecordingRun host(tree.Path().string());
    int seen = 0;
    // Progress comes before a file's row, so the stop is asked while the second file is still to
    // be reported; its row must come all the same.
    host.m_onProgress = [&](const std::string&) {
        if (++seen == 2) host.m_stop.RequestStop();
    };
    CountWorker(host);

    ASSERT_EQ(host.m_rows.size(), 2u);
    EXPECT_EQ(host.m_totals.nFiles, 2);
    EXPECT_EQ(host.m_events.back(), "finish stopped");
    // Two files with two events each, and the finish: 2 * 2 + 1 = 5, so no third file was even
    // begun.
    EXPECT_EQ(host.m_events.size(), 2 * FileEvents("").size() + 1);
}

TEST(CountWorkerTest, AStartFolderThatCannotBeListedGivesAnEmptyRun) {
    CTempFolder tree;
    CRecordingRun host(tree.PathOf("missing"));
    CountWorker(host);
    // A folder that cannot be listed is not a stop: the sink gets the finish alone, with stopped
    // false.
    EXPECT_EQ(host.m_events, Strings{"finish over"});
    EXPECT_EQ(host.m_totals.nFiles, 0);
}

TEST(CountWorkerTest, ReadsTheSettingsOncePerMatchingFileSoAChangeAppliesFromTheNextFile) {
    CTempFolder tree;
    tree.Write("one.c", "int x; // mixed\n");
    tree.Write("two.c", "int x; // mixed\n");
    tree.Write("other.txt");
    CRecordingRun host(tree.Path().string(), "*.c");
    host.SetSettings({MixedLineMethod::kBoth, tree.PathOf("log.txt")});
    // Runs once the first row is recorded, so the change can only reach the second file. Both
    // files hold the same text, so either may be listed first.
    host.m_onCounted = [](CRecordingRun& h) { h.SetSettings({MixedLineMethod::kCode, ""}); };
    CountWorker(host);

    ASSERT_EQ(host.m_rows.size(), 2u);
    EXPECT_EQ(host.m_rows[0].cells[kCommentColumn], "1");  // method 1: code and comment
    EXPECT_EQ(host.m_rows[1].cells[kCommentColumn], "0");  // method 0: code only
    EXPECT_EQ(host.m_rows[1].cells[kCodeColumn], "1");
}

TEST(CountWorkerTest, WritesSuspiciousLinesToTheLogOfTheSettings) {
    CTempFolder tree;
    const std::string source = tree.Write("src/bad.c", "int a;\nchar* s = \"runs on\nint b;\n");
    CRecordingRun host(tree.PathOf("src"));
    host.SetSettings({MixedLineMethod::kBoth, tree.PathOf("log.txt")});
    CountWorker(host);
    const std::string log = ReadBytes(tree.PathOf("log.txt"));
    EXPECT_NE(log.find(source + "\t2\t"), std::string::npos) << log;
}

}  // namespace
