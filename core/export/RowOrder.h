// The orders a user may ask for by a key's name, of the rows of a run and of its summary by type,
// so that every report and table can be written in it. Numbers are compared, never their text.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/export/RowSource.h"
#include "core/export/TypeSummary.h"

enum class SortKey { Code, Comment, Blank, Lines, Files, Name };

struct SortKeyName {
    SortKey key;
    std::string_view name;  // as the command line takes it: "code"
};

// Every key, in the order a help text names them.
std::span<const SortKeyName> SortKeyNames();

// The key of a name, exactly as SortKeyNames spells it; none for any other text.
std::optional<SortKey> SortKeyFromName(std::string_view name);

// The rows of a source in another order, read through the source itself (which must outlive it).
class COrderedRows : public IRowSource {
public:
    // Counts from most to fewest, names from A to Z without regard to ASCII case (byte order
    // among names equal so); rows equal by the key keep the source's order. Name compares the
    // folder, then the file name, a separator before every other character, so that a folder's
    // files stay together. Files leaves the order as it is: every row is one file.
    COrderedRows(const IRowSource& rows, SortKey key);

    std::size_t RowCount() const override { return m_order.size(); }
    RowView Row(std::size_t row) const override { return m_rows.Row(m_order[row]); }
    CountMode Mode() const override { return m_rows.Mode(); }
    const RunOptions* Options() const override { return m_rows.Options(); }

private:
    const IRowSource& m_rows;
    std::vector<std::size_t> m_order;  // the source's row of each row
};

// The summary's rows in the key's order: counts from most to fewest, type names from A to Z
// without regard to ASCII case; rows equal by the key keep their order (most code first).
void SortSummary(TypeSummary& summary, SortKey key);
