// The tables the command line prints for a person at a terminal, or for awk and a spreadsheet:
// columns two spaces apart and as wide as their widest cell, texts left-aligned, counts
// right-aligned in plain digits, "\n" line ends, no line of decoration. A control character of a
// name is written as '?', so that no name forges a line or commands the terminal.
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

#include "core/export/RowSource.h"
#include "core/export/TypeSummary.h"

struct RunTotals;

// A line of headings (Type, Files, Lines, Code, Comment, Blank, Code%), a line per type in the
// summary's order, then its total. Code% is the type's code lines in percent of all the run's
// lines, with one decimal, so that the types' shares add up to the total's.
void WriteTypeTable(std::ostream& out, const TypeSummary& summary);

// A line of headings (Path, Lines, Code, Comment, Blank, Type), a line per row in the source's
// order, then the totals. With a root, each path is written below it, as the walk of that folder
// reached the file ("sub/util.h" for the root "tree" or "tree/"); a row not under it, and every
// row without a root, keeps its whole path. Paths are never cut.
void WriteFileTable(std::ostream& out, const IRowSource& rows, const RunTotals& totals,
                    std::optional<std::string_view> root);
