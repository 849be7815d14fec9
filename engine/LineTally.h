// The reading rule that all classifiers share: every line adds 1 to nTotal and loses its leading
// white space; a line that is then empty adds 1 to nBlank; the others go to the classifier.
#pragma once

#include <string_view>

#include "engine/LineReader.h"
#include "engine/Records.h"
#include "engine/TextScan.h"

// judge(L) is called for every line that is not blank, with its leading white space removed.
// stats also receives the size once the reader is exhausted.
template <class Judge>
void TallyLines(CLineReader& reader, FileStats& stats, Judge&& judge) {
    std::string_view line;
    while (reader.ReadLine(line)) {
        ++stats.nTotal;
        const std::string_view L = TrimLeadingSpace(line);
        if (L.empty()) {
            ++stats.nBlank;
        } else {
            judge(L);
        }
    }
    stats.nSize = reader.Size();
}
