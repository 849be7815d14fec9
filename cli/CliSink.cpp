#include "cli/CliSink.h"

#include "core/run/RunRequest.h"

CCliSink::CCliSink(CRowStore& rows, CProgressLine& progress) : m_rows(rows), m_progress(progress) {}

void CCliSink::Progress(const std::string& fullPath) {
    m_progress.Show(fullPath, static_cast<std::uint64_t>(m_totals.nFiles));
}

void CCliSink::Counted(const CountedFile& file) {
    m_rows.Add(file);
    m_totals.Add(file.stats);
}

void CCliSink::Finished(bool stopped) {
    m_bStopped = stopped;
    m_progress.Finish(CompletionText(stopped));
}
