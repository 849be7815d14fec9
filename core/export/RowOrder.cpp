/*
 * Sorts rows by a chosen count or by name. The rows of a source are not moved: a vector of their
 * indices is sorted and Row looks through it, while a summary's own rows change places. Counts go
 * down and names go up, with stable sorts throughout, so ties keep the order they came in.
 */
#include "core/export/RowOrder.h"

#include <algorithm>
#include <numeric>

#include "core/fs/Paths.h"
#include "core/text/AsciiText.h"

namespace {

constexpr SortKeyName kSortKeyNames[] = {
    {SortKey::Code, "code"},   {SortKey::Comment, "comment"}, {SortKey::Blank, "blank"},
    {SortKey::Lines, "lines"}, {SortKey::Files, "files"},     {SortKey::Name, "name"},
};

// A separator ranks below every character, so that "a/b" comes before "a-b" and "a.c".
unsigned Rank(char c, bool foldCase) {
    // With 0 kept for separators, other bytes rank as their value plus one: a NUL gets 1, '-' gets
    // 46 and '.' 47. The cast to unsigned char keeps bytes above 127 from turning negative.
    if (IsPathSeparator(c)) return 0;
    return static_cast<unsigned char>(foldCase ? ToLowerAscii(c) : c) + 1u;
}

int Compare(std::string_view a, std::string_view b, bool foldCase) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned x = Rank(a[i], foldCase);
        const unsigned y = Rank(b[i], foldCase);
        if (x != y) return x < y ? -1 : 1;
    }
    // When the common part is equal the shorter text comes first: "src" before "src/a".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Without regard to case first, so that "Makefile" and "main.c" sit together; then by bytes,
// so that the order never depends on the order of counting.
bool NamesBefore(const RowView& a, const RowView& b) {
    // A store keeps each folder once, so rows of one folder mostly hold the very same text.
    const bool sameFolder =
        a.folder.data() == b.folder.data() && a.folder.size() == b.folder.size();
    // The folded pass goes through folder and name before case counts at all. "b.c" and "B.c" in
    // one folder tie in it, and the second pass puts "B.c" first, as 'B' is 66 and 'b' is 98.
    for (const bool foldCase : {true, false}) {
        // Equal folders held in separate memory still compare as 0 here; sameFolder only saves the
        // work.
        if (const int folder = sameFolder ? 0 : Compare(a.folder, b.folder, foldCase))
            return folder < 0;
        if (const int name = Compare(a.name, b.name, foldCase)) return name < 0;
    }
    return false;
}

bool TypeBefore(const SummaryRow& a, const SummaryRow& b) {
    if (const int folded = Compare(a.strType, b.strType, true)) return folded < 0;
    return Compare(a.strType, b.strType, false) < 0;
}

std::int64_t RowKeyCount(const RowView& row, SortKey key) {
    switch (key) {
        case SortKey::Code:
            return row.stats.nCode;
        case SortKey::Comment:
            return row.stats.nComment;
        case SortKey::Blank:
            return row.stats.nBlank;
        case SortKey::Lines:
            return row.stats.nTotal;
        case SortKey::Files:
        case SortKey::Name:
            break;
    }
    return 0;
}

std::int64_t SummaryKeyCount(const SummaryRow& row, SortKey key) {
    switch (key) {
        case SortKey::Code:
            return row.nCode;
        case SortKey::Comment:
            return row.nComment;
        case SortKey::Blank:
            return row.nBlank;
        case SortKey::Lines:
            return row.nTotal;
        case SortKey::Files:
            return row.nFiles;
        case SortKey::Name:
            break;
    }
    return 0;
}

}  // namespace

std::span<const SortKeyName> SortKeyNames() { return kSortKeyNames; }

std::optional<SortKey> SortKeyFromName(std::string_view name) {
    for (const SortKeyName& entry : kSortKeyNames) {
        if (entry.name == name) return entry.key;
    }
    return std::nullopt;
}

COrderedRows::COrderedRows(const IRowSource& rows, SortKey key) : m_rows(rows) {
    m_order.resize(rows.RowCount());
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
    // The indices already run 0, 1, 2 and so on, which is the source's own order.
    if (key == SortKey::Files) return;
    if (key == SortKey::Name) {
        std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
            return NamesBefore(rows.Row(a), rows.Row(b));
        });
        return;
    }
    std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
        // Strictly greater, as the sort requires: of two equal counts neither goes before the
        // other.
        return RowKeyCount(rows.Row(a), key) > RowKeyCount(rows.Row(b), key);
    });
}

void SortSummary(TypeSummary& summary, SortKey key) {
    if (key == SortKey::Name) {
        std::stable_sort(summary.rows.begin(), summary.rows.end(), TypeBefore);
        return;
    }
    // Files is a real count here, since one type can gather many files.
    std::stable_sort(summary.rows.begin(), summary.rows.end(),
                     [key](const SummaryRow& a, const SummaryRow& b) {
                         return SummaryKeyCount(a, key) > SummaryKeyCount(b, key);
                     });
}
