#pragma once

#include <cstdint>
#include <string>

#include "cli/ProgressLine.h"
#include "core/engine/Records.h"
#include "core/run/RowStore.h"
#include "core/run/RunSink.h"

// The command line's side of a counting run: the rows kept in a CRowStore, the totals, progress
// on a terminal line. The worker calls it on one thread.
class CCliSink : public IRunSink {
public:
    CCliSink(CRowStore& rows, CProgressLine& progress);

    void Progress(const std::string& fullPath) override;
    void Counted(const CountedFile& file) override;
    void Finished(bool stopped) override;

    const RunTotals& Totals() const { return m_totals; }
    bool Stopped() const { return m_bStopped; }

private:
    CRowStore& m_rows;
    CProgressLine& m_progress;
    RunTotals m_totals;
    bool m_bStopped = false;
};
