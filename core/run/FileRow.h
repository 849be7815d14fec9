// One row of the results, as the worker makes it, the list shows it and the writers save it.
#pragma once

#include <array>
#include <string>

// The texts of its seven columns plus the full path it was made from.
struct FileRow {
    enum Column { kName, kFolder, kTotal, kCode, kComment, kBlank, kType, kColumnCount };
    std::string fullPath;
    std::array<std::string, kColumnCount> cells;
};
