#include <gtest/gtest.h>

#include <sstream>

#include "VectorRows.h"
#include "core/engine/Records.h"
#include "core/export/TypeSummary.h"

namespace {

// Rows with their stats, so that the run's totals come from the files as the worker adds them.
struct CountedFile {
    const char* type;
    FileStats stats;
};

CVectorRows RowsOf(std::initializer_list<CountedFile> files, RunTotals& totals) {
    CVectorRows rows;
    int n = 0;
    for (const CountedFile& file : files) {
        rows.Add({"f" + std::to_string(n++), "src", std::to_string(file.stats.nTotal),
                  std::to_string(file.stats.nCode), std::to_string(file.stats.nComment),
                  std::to_string(file.stats.nBlank), file.type});
        totals.Add(file.stats);
    }
    return rows;
}

}  // namespace

TEST(TypeSummary, OneRowPerTypeMostCodeFirstAndATotalThatIsTheRunsTotals) {
    RunTotals totals;
    // Method 1: a line with code and a comment is in both, so code + comment + blank > total.
    const CVectorRows rows = RowsOf(
        {
            {"C header file", {100, 30, 10, 15, 5}},
            {"C source file", {900, 100, 80, 20, 10}},
            {"SQL script", {50, 12, 10, 1, 1}},
            {"C source file", {10, 20, 12, 8, 0}},
            {"C header file", {0, 0, 0, 0, 0}},
            {"SQL script", {5, 2, 0, 0, 2}},  // as much code as the headers: more lines first
            {"Text file", {0, 0, 0, 0, 0}},
            {"Batch file", {0, 0, 0, 0, 0}},  // no code at all: by name
        },
        totals);
    const TypeSummary summary = SummarizeByType(rows);

    const std::vector<SummaryRow> expected = {
        {"C source file", 2, 120, 92, 28, 10}, {"C header file", 2, 30, 10, 15, 5},
        {"SQL script", 2, 14, 10, 1, 3},       {"Batch file", 1, 0, 0, 0, 0},
        {"Text file", 1, 0, 0, 0, 0},
    };
    EXPECT_EQ(summary.rows, expected);
    EXPECT_EQ(summary.total, (SummaryRow{"Total", totals.nFiles, totals.nTotal, totals.nCode,
                                         totals.nComment, totals.nBlank}));

    // Each class's share of the run's lines: the rows' shares add up to the total's.
    for (const int column : {kSummaryCodeShare, kSummaryCommentShare, kSummaryBlankShare}) {
        double sum = 0;
        for (const SummaryRow& row : summary.rows) sum += SummaryShare(row, column, summary.total);
        EXPECT_NEAR(sum, SummaryShare(summary.total, column, summary.total), 1e-9);
    }
    EXPECT_EQ(SummaryCellText(summary.rows[0], kSummaryCodeShare, summary.total), "56.1");
    EXPECT_EQ(SummaryCellText(summary.total, kSummaryCodeShare, summary.total), "68.3");
    EXPECT_EQ(SummaryCellText(summary.rows[3], kSummaryBlankShare, summary.total), "0.0");
}

TEST(TypeSummary, NoRowsGiveAZeroTotal) {
    const TypeSummary summary = SummarizeByType(CVectorRows{});
    EXPECT_TRUE(summary.rows.empty());
    EXPECT_EQ(summary.total, (SummaryRow{"Total"}));
    EXPECT_EQ(SummaryCellText(summary.total, kSummaryCodeShare, summary.total), "0.0");
}

TEST(TypeSummary, TheTerminalTableAlignsItsColumns) {
    RunTotals totals;
    const TypeSummary summary = SummarizeByType(RowsOf(
        {
            {"C source file", {0, 1234, 1000, 200, 34}},
            // Two characters in five bytes, and a tab that must not move a column.
            {"\xc3\x9c\xe2\x82\xac\t file", {0, 7, 3, 2, 2}},
            // Bytes that begin no character take a column each, as the terminal shows them.
            {"\x80\xe9 file", {0, 0, 0, 0, 0}},
        },
        totals));
    std::ostringstream out;
    WriteSummaryTable(out, summary);
    // The second line is two characters shorter in bytes than it shows.
    EXPECT_EQ(out.str(),
              "Type           Files  Total Lines  Code Lines  Comment Lines  Blank Lines"
              "  Code %  Comment %  Blank %\n"
              "C source file      1         1234        1000            200           34"
              "    80.6       16.1      2.7\n"
              "\xc3\x9c\xe2\x82\xac? file           1            7           3              2"
              "            2     0.2        0.2      0.2\n"
              "\x80\xe9 file            1            0           0              0"
              "            0     0.0        0.0      0.0\n"
              "Total              3         1241        1003            202           36"
              "    80.8       16.3      2.9\n");
}

TEST(TypeSummary, TabTextHasHeadingsAndKeepsOneCellPerField) {
    TypeSummary summary;
    summary.rows = {{"a\tb", 1, 10, 5, 3, 2}};
    summary.total = {"Total", 1, 10, 5, 3, 2};
    EXPECT_EQ(SummaryTabText(summary),
              "Type\tFiles\tTotal Lines\tCode Lines\tComment Lines\tBlank Lines\tCode %\tComment "
              "%\tBlank %\n"
              "a?b\t1\t10\t5\t3\t2\t50.0\t30.0\t20.0\n"
              "Total\t1\t10\t5\t3\t2\t50.0\t30.0\t20.0\n");
}
