#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VectorRows.h"
#include "core/export/RowOrder.h"
#include "core/export/TypeSummary.h"

namespace {

std::vector<std::string> NamesInOrder(const IRowSource& rows) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < rows.RowCount(); ++i) names.emplace_back(rows.Row(i).name);
    return names;
}

std::vector<std::string> TypesInOrder(const TypeSummary& summary) {
    std::vector<std::string> types;
    for (const SummaryRow& row : summary.rows) types.push_back(row.strType);
    return types;
}

}  // namespace

TEST(RowOrder, KeysByTheirNamesAndNoOther) {
    for (const SortKeyName& entry : SortKeyNames())
        EXPECT_EQ(SortKeyFromName(entry.name), entry.key) << entry.name;
    EXPECT_EQ(SortKeyNames().size(), 6u);
    for (const char* other : {"", "Code", "size", "code "})
        EXPECT_FALSE(SortKeyFromName(other)) << other;
}

// Counts most first; rows equal by the key keep the order of counting, which here is the names'
// order, so that a sort that is not stable shows.
TEST(RowOrder, RowsByACountMostFirstTiesInTheirOrder) {
    const CVectorRows rows = {
        {"r0", "d", "10", "1", "5", "0", "T"}, {"r1", "d", "20", "3", "5", "2", "T"},
        {"r2", "d", "30", "1", "0", "2", "T"}, {"r3", "d", "5", "3", "9", "0", "T"},
        {"r4", "d", "20", "0", "5", "1", "T"},
    };
    struct Case {
        SortKey key;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {SortKey::Code, {"r1", "r3", "r0", "r2", "r4"}},
        {SortKey::Comment, {"r3", "r0", "r1", "r4", "r2"}},
        {SortKey::Blank, {"r1", "r2", "r4", "r0", "r3"}},
        {SortKey::Lines, {"r2", "r1", "r4", "r0", "r3"}},
        {SortKey::Files, {"r0", "r1", "r2", "r3", "r4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        const COrderedRows ordered(rows, c.key);
        EXPECT_EQ(NamesInOrder(ordered), c.names);
        EXPECT_EQ(ordered.Row(0).stats, rows.Row(std::stoul(c.names[0].substr(1))).stats);
    }
}

// By folder, then name, case ignored first; a folder's files before those of a folder whose
// name only begins like it ("a-b", "a.c"), and its subfolders' files right after them.
TEST(RowOrder, RowsByNameAsAPathListing) {
    const CVectorRows rows = {
        {"z.c", "src/a-b", "1", "1", "0", "0", "T"},   {"B.c", "src/a", "1", "1", "0", "0", "T"},
        {"m.c", "src/a/sub", "1", "1", "0", "0", "T"}, {"a.c", "src/a", "1", "1", "0", "0", "T"},
        {"b.c", "src/a", "1", "1", "0", "0", "T"},     {"x.c", "SRC", "1", "1", "0", "0", "T"},
        {"y.c", "src/A", "1", "1", "0", "0", "T"},
    };
    const COrderedRows ordered(rows, SortKey::Name);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < ordered.RowCount(); ++i)
        paths.push_back(std::string(ordered.Row(i).folder) + "/" +
                        std::string(ordered.Row(i).name));
    // "src/A" and "src/a" differ only in case: to the order they are one folder, whose files go
    // by name; "B.c" and "b.c" by their bytes.
    EXPECT_EQ(paths, (std::vector<std::string>{"SRC/x.c", "src/a/a.c", "src/a/B.c", "src/a/b.c",
                                               "src/A/y.c", "src/a/sub/m.c", "src/a-b/z.c"}));
}

TEST(RowOrder, SummaryByAnyKey) {
    const CVectorRows rows = {
        {"1", "d", "10", "5", "1", "1", "Go source file"},
        {"2", "d", "4", "5", "3", "0", "C source file"},
        {"3", "d", "30", "1", "0", "9", "c header file"},
        {"4", "d", "1", "1", "0", "0", "c header file"},
        {"5", "d", "0", "0", "0", "0", "Batch file"},
    };
    struct Case {
        SortKey key;
        std::vector<std::string> types;
    };
    // By default: most code first, then most lines, then by name.
    const std::vector<std::string> defaults = {"Go source file", "C source file", "c header file",
                                               "Batch file"};
    const Case cases[] = {
        {SortKey::Code, defaults},
        {SortKey::Comment, {"C source file", "Go source file", "c header file", "Batch file"}},
        {SortKey::Blank, {"c header file", "Go source file", "C source file", "Batch file"}},
        {SortKey::Lines, {"c header file", "Go source file", "C source file", "Batch file"}},
        {SortKey::Files, {"c header file", "Go source file", "C source file", "Batch file"}},
        {SortKey::Name, {"Batch file", "c header file", "C source file", "Go source file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        TypeSummary summary = SummarizeByType(rows);
        ASSERT_EQ(TypesInOrder(summary), defaults);
        const SummaryRow total = summary.total;
        SortSummary(summary, c.key);
        EXPECT_EQ(TypesInOrder(summary), c.types);
        EXPECT_EQ(summary.total, total);
    }
}
