#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The workbook the driver builds in memory before writing it: sheets of typed cells over one
// pool of distinct texts (the shared-string table of the file).

inline constexpr std::size_t kMaxSheetRows = 65536;
inline constexpr std::size_t kMaxSheetColumns = 256;

struct WorkbookCell {
    enum class Kind : std::uint8_t { Empty, Text, Number };
    Kind kind = Kind::Empty;
    std::uint32_t text = 0;  // index into the workbook's strings
    double number = 0;
};

struct WorkbookSheet {
    std::string name;
    std::size_t columnCount = 0;
    std::vector<WorkbookCell> cells;  // row after row, columnCount cells each

    std::size_t RowCount() const { return columnCount == 0 ? 0 : cells.size() / columnCount; }
    const WorkbookCell& Cell(std::size_t row, std::size_t column) const {
        return cells[row * columnCount + column];
    }
};

class CWorkbook {
public:
    std::vector<WorkbookSheet> sheets;

    std::uint32_t AddString(std::string_view text);
    const std::vector<std::string>& Strings() const { return m_strings; }

private:
    std::vector<std::string> m_strings;
    std::unordered_map<std::string, std::uint32_t> m_index;
};
