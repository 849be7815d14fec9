// A saved JSON report read back: its rows, totals, mode and options, for comparing a run with an
// earlier one and for merging the reports of many runs. The reader is strict: a document that
// is not JSON exactly, or not of the shape WriteJsonFile writes, is refused with the file's name
// and the line and column of its first fault.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/engine/Records.h"
#include "core/run/RowStore.h"

class CReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SavedReport {
    std::string source;  // the file it was read from, as named
    CRowStore rows;      // its mode and, where the document records them, its options set
    RunTotals totals;
    // Older documents say nothing of these: their mode, their options.
    bool hasMode = false;
};

// A single string (a name, a folder) may hold at most this many bytes, a number this many
// characters, and values nest at most this deep, so that no token of a hostile file grows the
// memory beyond them.
inline constexpr std::size_t kMaxJsonStringBytes = 1 << 20;
inline constexpr std::size_t kMaxJsonNumberChars = 64;
inline constexpr int kMaxJsonDepth = 64;

// Reads the document from in; messages name the file as `source`. Throws CReportError.
SavedReport ReadJsonReport(std::istream& in, const std::string& source);
// Opens and reads the file at path (UTF-8). Throws CReportError.
SavedReport ReadJsonReportFile(const std::string& path);
