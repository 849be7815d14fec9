// Readable failure messages for the engine's records.
#pragma once

#include <ostream>

#include "core/engine/Records.h"

// GoogleTest picks up these overloads through argument-dependent lookup when a comparison fails,
// so a test that compares the records must include them; a binary file gets an extra mark.
inline void PrintTo(const FileStats& s, std::ostream* os) {
    *os << "{size " << s.nSize << ", total " << s.nTotal << ", code " << s.nCode << ", comment "
        << s.nComment << ", blank " << s.nBlank << (s.bBinary ? ", binary" : "") << "}";
}

inline void PrintTo(const RunTotals& t, std::ostream* os) {
    *os << "{files " << t.nFiles << ", bytes " << t.nBytes << ", total " << t.nTotal << ", code "
        << t.nCode << ", comment " << t.nComment << ", blank " << t.nBlank << "}";
}
