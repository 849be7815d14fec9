/*
 * Adds one file's counts to the totals, binary files included.
 */
#include "core/engine/Records.h"

void RunTotals::Add(const FileStats& s) {
    ++nFiles;
    nBytes += s.nSize;
    nTotal += s.nTotal;
    nCode += s.nCode;
    nComment += s.nComment;
    nBlank += s.nBlank;
}
