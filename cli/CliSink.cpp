#include "cli/CliSink.h"

#include <cmath>

CCliSink::CCliSink(CRowStore& rows, CProgressLine& progress) : m_rows(rows), m_progress(progress) {}

std::string CCliSink::ProgressStatus(const RunTotals& soFar,
                                     std::chrono::duration<double> elapsed) {
    std::string status =
        std::to_string(soFar.nFiles) + " files, " + std::to_string(soFar.nTotal) + " lines";
    // Over the first moments a rate is mostly the time the run took to start.
    constexpr double kSecondsBeforeRate = 0.25;
    if (elapsed.count() >= kSecondsBeforeRate) {
        const double rate = std::round(static_cast<double>(soFar.nFiles) / elapsed.count());
        status += ", " + std::to_string(static_cast<std::int64_t>(rate)) + " files/s";
    }
    return status;
}

void CCliSink::Progress(const std::string& fullPath) {
    // Checked first, so that the status is made only for the few files that are shown.
    if (!m_progress.Due()) return;
    m_progress.Show(ProgressStatus(m_totals, std::chrono::steady_clock::now() - m_tStart),
                    fullPath);
}

void CCliSink::Counted(const CountedFile& file) {
    m_rows.Add(file);
    m_totals.Add(file.stats);
}

void CCliSink::Finished(bool stopped) {
    m_bStopped = stopped;
    m_progress.Erase();
}
