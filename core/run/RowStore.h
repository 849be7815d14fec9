// The rows of a run: one per counted file, its names as bytes and its counts as numbers. The one
// store of both front ends: tallix-cli keeps it, the window's list model wraps it, and the
// writers and the summaries read it through IRowSource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/engine/Records.h"
#include "core/run/CountedFile.h"
#include "core/run/RunOptions.h"

// The columns of a row, in the order the list shows them and the reports write them.
enum ResultColumn : int {
    kNameColumn,
    kFolderColumn,
    kTotalColumn,
    kCodeColumn,
    kCommentColumn,
    kBlankColumn,
    kTypeColumn,
    kColumnCount
};

inline constexpr bool IsCountColumn(int column) {
    return column >= kTotalColumn && column <= kBlankColumn;
}

// One row, valid until its store changes.
struct RowView {
    std::string_view name;
    std::string_view folder;  // the full path up to its last separator
    std::string_view type;
    FileStats stats;

    // The number of a count column (total, code, comment, blank lines); 0 for any other.
    std::int64_t Count(int column) const {
        switch (column) {
            case kTotalColumn: return stats.nTotal;
            case kCodeColumn: return stats.nCode;
            case kCommentColumn: return stats.nComment;
            case kBlankColumn: return stats.nBlank;
            default: return 0;
        }
    }
};

// What the writers read rows through, in the order they write them: the store's own order, or the
// order the window's list shows.
class IRowSource {
public:
    virtual ~IRowSource() = default;
    virtual std::size_t RowCount() const = 0;
    virtual RowView Row(std::size_t row) const = 0;
    // How the run that made the rows counted them, which the JSON document records.
    virtual CountMode Mode() const { return CountMode::kLanguages; }
    // What chose and counted the files, where it is known (a run's; a report read back from an
    // older Tallix has none).
    virtual const RunOptions* Options() const { return nullptr; }
};

class CRowStore : public IRowSource {
public:
    void Add(const CountedFile& file);
    void Clear();
    void Reserve(std::size_t rows);
    void SetMode(CountMode mode) { m_mode = mode; }
    CountMode Mode() const override { return m_mode; }
    void SetOptions(std::optional<RunOptions> options) { m_options = std::move(options); }
    const RunOptions* Options() const override { return m_options ? &*m_options : nullptr; }

    // In the order the rows were added.
    std::size_t RowCount() const override { return m_rows.size(); }
    RowView Row(std::size_t row) const override;

private:
    struct StoredRow {
        std::uint64_t nNameOffset;  // in m_names
        std::uint32_t nNameLength;
        std::uint32_t nFolder;  // into m_folders
        std::uint32_t nType;    // into m_types
        FileStats stats;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };

    // Folders and type names repeat from row to row, so each is kept once.
    class CPool {
    public:
        std::uint32_t Intern(std::string_view text);
        const std::string& Text(std::uint32_t index) const { return m_texts[index]; }
        void Clear();

    private:
        std::vector<std::string> m_texts;
        std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> m_index;
        std::uint32_t m_nLast = 0;  // files come folder by folder: most rows ask for the last
    };

    CountMode m_mode = CountMode::kLanguages;
    std::optional<RunOptions> m_options;
    std::string m_names;  // every file name, one after the other
    std::vector<StoredRow> m_rows;
    CPool m_folders;
    CPool m_types;
};
