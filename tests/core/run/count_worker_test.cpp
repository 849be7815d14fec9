#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Portable.h"
#include "RecordingHost.h"
#include "TempFolder.h"
#include "core/run/CountWorker.h"

namespace {

using Strings = std::vector<std::string>;

// The operations the worker asks for each counted file, in order.
Strings FileEvents(const std::string& path) {
    return {"progress " + path, "reserve", "row " + path, "redraw", "totals"};
}

TEST(CountWorkerTest, ReportsEachMatchingFileAndFinishes) {
    CTempFolder tree;
    const std::string code = tree.Write("src/main.c", "int x; /* note */\n\n// only\nint y;\n");
    const std::string empty = tree.Write("src/empty.c", "");
    tree.Write("src/skip.txt", "not counted\n");
    CRecordingHost host(tree.PathOf("src"), "*.c");
    CountWorker(host);

    ASSERT_EQ(host.m_rows.size(), 2u);
    Strings expected;
    for (const FileRow& row : host.m_rows) {
        const Strings events = FileEvents(row.fullPath);
        expected.insert(expected.end(), events.begin(), events.end());
    }
    expected.push_back("finish over");
    EXPECT_EQ(host.m_events, expected);
    EXPECT_EQ(host.m_nIdleAtFinish, 1);
    EXPECT_EQ(host.m_bIdle.load(), 1);

    using Cells = std::array<std::string, FileRow::kColumnCount>;
    const auto rowOf = [&](const std::string& path) {
        const auto row = std::find_if(host.m_rows.begin(), host.m_rows.end(),
                                      [&](const FileRow& r) { return r.fullPath == path; });
        if (row != host.m_rows.end()) return row->cells;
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
    EXPECT_EQ(MakeFileRow("/a.c", stats).cells[FileRow::kFolder], "");
    EXPECT_EQ(MakeFileRow("/a.c", stats).cells[FileRow::kName], "a.c");
    EXPECT_EQ(MakeFileRow("/src/lib/Makefile", stats).cells[FileRow::kFolder], "/src/lib");
    EXPECT_EQ(MakeFileRow("/src/lib/Makefile", stats).cells[FileRow::kType], "File");
}

// A worker whose host copies the rows makes every row in the one it made before: nothing of the
// earlier, longer texts may show through.
TEST(CountWorkerTest, ARowFilledOverAnotherIsTheRowMadeAnew) {
    const FileStats big{123456789, 100000000, 20000000, 3456789, 987654321};
    const FileStats small{10, 1, 0, 0, 1};
    const char* const paths[] = {"/a/very/long/folder/name/with/many/parts/source_file_name.java",
                                 "/b.C", "x", "/src/noext", "/q/r.unknownextension", "/b.C"};
    FileRow row;
    for (const char* path : paths) {
        for (const FileStats& stats : {big, small}) {
            FillFileRow(row, path, stats);
            const FileRow fresh = MakeFileRow(path, stats);
            EXPECT_EQ(row.fullPath, fresh.fullPath);
            EXPECT_EQ(row.cells, fresh.cells) << path;
        }
    }
    EXPECT_EQ(row.cells[FileRow::kType], "C source file");
    EXPECT_EQ(row.cells[FileRow::kTotal], "1");
}

TEST(CountWorkerTest, AFileThatCannotBeOpenedGivesARowOfZerosAndCountsAsAFile) {
    CTempFolder tree;
    tree.Write("real.c", "int x;\n");
    const CUnopenableFile unopenable(tree.PathOf("gone.c"));
    CRecordingHost host(tree.PathOf(""));
    CountWorker(host);
    ASSERT_EQ(host.m_rows.size(), 2u);
    const FileRow& gone =
        host.m_rows[0].fullPath == tree.PathOf("gone.c") ? host.m_rows[0] : host.m_rows[1];
    EXPECT_EQ(gone.cells[FileRow::kTotal], "0");
    EXPECT_EQ(gone.cells[FileRow::kBlank], "0");
    EXPECT_EQ(host.m_totals.nFiles, 2);
    EXPECT_EQ(host.m_totals.nBytes, 7);
}

// Names that are devices on Windows (in any case, with any extension) are files like any other
// in a folder; names in any script too.
TEST(CountWorkerTest, CountsFilesOfAnyNameIncludingThoseWindowsReserves) {
    CTempFolder tree;
    const std::vector<std::string> names = {"aux.h",       "CON.c",        "nul.cpp",
                                            "prn.hpp",     "com1.h",       "LPT1.c",
                                            "中文/注释.c", "Café/naïve.h", "emoji 😀/🚀.c"};
    for (const std::string& name : names) tree.Write(name, "int a;\r\n// b\r\n\r\n");
    CRecordingHost host(tree.PathOf(""));
    CountWorker(host);

    std::vector<std::string> counted;
    for (const FileRow& row : host.m_rows) {
        counted.push_back(row.fullPath);
        EXPECT_EQ(row.cells[FileRow::kTotal], "3") << row.fullPath;
        EXPECT_EQ(row.cells[FileRow::kComment], "1") << row.fullPath;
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
    CRecordingHost host(tree.Path().string());
    int seen = 0;
    host.m_onProgress = [&](const std::string&) {
        if (++seen == 2) host.m_bIdle = 1;
    };
    CountWorker(host);

    ASSERT_EQ(host.m_rows.size(), 2u);
    EXPECT_EQ(host.m_totals.nFiles, 2);
    EXPECT_EQ(host.m_events.back(), "finish stopped");
    EXPECT_EQ(host.m_events.size(), 2 * FileEvents("").size() + 1);
    EXPECT_EQ(host.m_bIdle.load(), 1);
}

TEST(CountWorkerTest, AStartFolderThatCannotBeListedGivesAnEmptyRun) {
    CTempFolder tree;
    CRecordingHost host(tree.PathOf("missing"));
    CountWorker(host);
    EXPECT_EQ(host.m_events, Strings{"finish over"});
    EXPECT_EQ(host.m_totals.nFiles, 0);
}

TEST(CountWorkerTest, ReadsTheSettingsOncePerMatchingFileSoAChangeAppliesFromTheNextFile) {
    CTempFolder tree;
    tree.Write("one.c", "int x; // mixed\n");
    tree.Write("two.c", "int x; // mixed\n");
    tree.Write("other.txt");
    CRecordingHost host(tree.Path().string(), "*.c");
    host.SetSettings({MixedLineMethod::kBoth, tree.PathOf("log.txt")});
    host.m_onTotals = [](CRecordingHost& h) { h.SetSettings({MixedLineMethod::kCode, ""}); };
    CountWorker(host);

    EXPECT_EQ(host.m_nSettingsReads, 2);
    ASSERT_EQ(host.m_rows.size(), 2u);
    EXPECT_EQ(host.m_rows[0].cells[FileRow::kComment], "1");  // method 1: code and comment
    EXPECT_EQ(host.m_rows[1].cells[FileRow::kComment], "0");  // method 0: code only
    EXPECT_EQ(host.m_rows[1].cells[FileRow::kCode], "1");
}

TEST(CountWorkerTest, WritesSuspiciousLinesToTheLogOfTheSettings) {
    CTempFolder tree;
    const std::string source = tree.Write("src/bad.c", "int a;\nchar* s = \"runs on\nint b;\n");
    CRecordingHost host(tree.PathOf("src"));
    host.SetSettings({MixedLineMethod::kBoth, tree.PathOf("log.txt")});
    CountWorker(host);
    const std::string log = ReadBytes(tree.PathOf("log.txt"));
    EXPECT_NE(log.find(source + "\t2\t"), std::string::npos) << log;
}

TEST(CountWorkerTest, RaisesTheListCapacityInStepsOfAThousand) {
    EXPECT_EQ(GrowListCapacity(1000, 0), 1000);
    EXPECT_EQ(GrowListCapacity(1000, 1000), 1000);
    EXPECT_EQ(GrowListCapacity(1000, 1001), 2000);
    EXPECT_EQ(GrowListCapacity(2000, 2001), 3000);

    CTempFolder tree;
    for (int i = 0; i < 1002; ++i) tree.Write(Numbered("f", i), "");
    CRecordingHost host(tree.Path().string());
    CountWorker(host);
    ASSERT_EQ(host.m_capacities.size(), 1002u);
    EXPECT_EQ(host.m_capacities[1000], 1000);  // the 1001st file still fits
    EXPECT_EQ(host.m_capacities[1001], 2000);  // the 1002nd raises it
}

}  // namespace
