// The saved reports of many runs as the report of one: every file of each, below the folder its
// run counted, and the totals of all. Only runs counted alike are merged, or the sum would add
// lines of different kinds.
#pragma once

#include <vector>

#include "core/engine/Records.h"
#include "core/export/JsonReport.h"
#include "core/run/RowStore.h"

struct MergedReports {
    CRowStore rows;  // the reports' mode; their options, with every report's counted folders
    RunTotals totals;
};

// Each row's folder begins with the absolute folder its run counted (a report of an older build,
// which records none, keeps its rows' paths). Refuses, with CReportError naming both files and
// the option, reports of different modes or options, or a report that records its options with
// one that does not.
MergedReports MergeReports(const std::vector<SavedReport>& reports);
