// The summary by type: the rows of a run gathered by their Type column, so that "how much C,
// how many headers" is one look. Read from the same rows the writers read.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/RowSource.h"

struct SummaryRow {
    std::string strType;
    std::int64_t nFiles = 0;
    std::int64_t nTotal = 0;
    std::int64_t nCode = 0;
    std::int64_t nComment = 0;
    std::int64_t nBlank = 0;

    friend bool operator==(const SummaryRow&, const SummaryRow&) = default;
};

struct TypeSummary {
    std::vector<SummaryRow> rows;  // one per type name, most code lines first
    SummaryRow total;              // every row together, typed "Total"
};

// The columns of the summary, in order: the type, five counts and the three shares.
enum SummaryColumn {
    kSummaryType,
    kSummaryFiles,
    kSummaryTotal,
    kSummaryCode,
    kSummaryComment,
    kSummaryBlank,
    kSummaryCodeShare,
    kSummaryCommentShare,
    kSummaryBlankShare,
    kSummaryColumnCount
};

inline const std::string kSummaryHeadings[kSummaryColumnCount] = {
    "Type",        "Files",  "Total Lines", "Code Lines", "Comment Lines",
    "Blank Lines", "Code %", "Comment %",   "Blank %"};

// Rows of equal type name go together, names compared byte for byte. Rows sort by code lines,
// then total lines, largest first, then by name; the total sums every row.
TypeSummary SummarizeByType(const IRowSource& rows);

// A count of the row in one of the five count columns.
std::int64_t SummaryCount(const SummaryRow& row, int column);

// A share column's value: its class's lines × 100 / the run's total lines (0 when there are
// none), so that the shares of every row add up to the total row's.
double SummaryShare(const SummaryRow& row, int column, const SummaryRow& total);

// A cell as the table, the terminal and the clipboard show it: counts in decimal, shares with
// one decimal ("25.0"), the type name as it stands.
std::string SummaryCellText(const SummaryRow& row, int column, const SummaryRow& total);

// The table for a terminal: a line of headings, the rows, the total; columns two spaces apart,
// the type left-aligned and padded by characters, the numbers right-aligned; "\n" line ends.
// A control character of a type name is written as '?'.
void WriteSummaryTable(std::ostream& out, const TypeSummary& summary);

// The same table for any lines of the summary's columns, its first column headed firstHeading;
// the shares are of total's lines.
void WriteSummaryLinesTable(std::ostream& out, std::string_view firstHeading,
                            const std::vector<const SummaryRow*>& lines, const SummaryRow& total);

// Tab-separated: the headings, the rows, the total, each line ended by "\n", for a spreadsheet.
// Control characters of a type name (tabs and line ends among them) are written as '?'.
std::string SummaryTabText(const TypeSummary& summary);
