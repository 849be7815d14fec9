#pragma once

#include <cstddef>
#include <string>

// What the writers read the per-file rows through: the window's results list or the CLI's
// own row store. Columns 0 to 6 are name, folder, total, code, comment, blank lines and type.
class IRowSource {
public:
    virtual ~IRowSource() = default;
    virtual std::size_t RowCount() const = 0;
    virtual std::string CellText(std::size_t row, int column) const = 0;
};
