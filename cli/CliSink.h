#pragma once

#include <chrono>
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

    // What the progress line shows before the file at hand: "1200 files, 86000 lines, 9500
    // files/s", the rate only once the run has gone on long enough for it to mean something.
    static std::string ProgressStatus(const RunTotals& soFar,
                                      std::chrono::duration<double> elapsed);

private:
    CRowStore& m_rows;
    CProgressLine& m_progress;
    RunTotals m_totals;
    bool m_bStopped = false;
    std::chrono::steady_clock::time_point m_tStart = std::chrono::steady_clock::now();
};
