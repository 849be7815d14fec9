// The engine's vocabulary: the kind code of a file, the mixed-line setting and the per-file and
// per-run counting records.
#pragma once

#include <cstdint>

// 0..15 from the extension table; -1 when the extension is not in it.
using FileKind = std::int32_t;

// How a line holding code and a comment counts. The values are the Setting dialog's radio buttons
// in order and the numbers of tallix-cli --method.
enum class MixedLineMethod : std::int32_t {
    kCode = 0,     // as code only
    kBoth = 1,     // as code and as comment
    kComment = 2,  // as comment only
};
inline constexpr MixedLineMethod kDefaultMixedLineMethod = MixedLineMethod::kBoth;
inline constexpr MixedLineMethod kMixedLineMethods[] = {
    MixedLineMethod::kCode, MixedLineMethod::kBoth, MixedLineMethod::kComment};

// The method of radio button or --method number n (0, 1 or 2), and back.
constexpr MixedLineMethod MixedLineMethodOf(int n) { return static_cast<MixedLineMethod>(n); }
constexpr int NumberOf(MixedLineMethod method) { return static_cast<int>(method); }

// How a run counts: every language of the table by its own rules, or as Tallix always has (code
// only in the C family, Visual Basic, ASP and SQL by their classic rules, the rest plain).
enum class CountMode : std::int32_t { kLanguages, kClassic };

// The result of counting one file; all zeros for a file that cannot be opened.
struct FileStats {
    std::int64_t nSize = 0;     // length in bytes as the file system reports it
    std::int64_t nTotal = 0;    // lines read
    std::int64_t nCode = 0;     // lines counted as code
    std::int64_t nComment = 0;  // lines counted as comment
    std::int64_t nBlank = 0;    // lines empty once leading white space is removed
    // A NUL among its first bytes made it binary: it keeps its size and counts no lines.
    bool bBinary = false;
    // The system's error number when the file could not be opened (its counts are then zeros);
    // 0 when it was, or when the system tells none.
    std::int32_t nOpenError = 0;

    friend bool operator==(const FileStats&, const FileStats&) = default;
};

// The totals of one counting run. 64-bit, so runs and files beyond 2 GiB keep their true size.
struct RunTotals {
    std::int64_t nFiles = 0;
    std::int64_t nBytes = 0;
    std::int64_t nTotal = 0;
    std::int64_t nCode = 0;
    std::int64_t nComment = 0;
    std::int64_t nBlank = 0;

    // One more file: every field of its stats once into the matching total.
    void Add(const FileStats& s);

    friend bool operator==(const RunTotals&, const RunTotals&) = default;
};
