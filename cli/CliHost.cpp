/*
 * Answers a counting run from one fixed request and sorts what comes back: rows go to the caller's
 * store, paths to the progress line, sums into its own totals. Store, progress line and idle flag
 * are held by reference and must outlive the host.
 */
#include "cli/CliHost.h"

#include <utility>

CCliHost::CCliHost(RunRequest request, bool followLinks, std::atomic<std::int32_t>& idle,
                   CRowStore& rows, CProgressLine& progress)
    : m_request(std::move(request)),
      m_bFollowLinks(followLinks),
      m_extensions(MakeExtensionTable()),
      m_idle(idle),
      m_rows(rows),
      m_progress(progress) {
    // m_nListCapacity already holds its default of 1000 here; ReserveRows later grows from that
    // same number.
    m_rows.Reserve(static_cast<std::size_t>(m_nListCapacity));
}

void CCliHost::ShowProgress(const std::string& fullPath) {
    m_progress.Show(fullPath, static_cast<std::uint64_t>(m_totals.nFiles));
}

void CCliHost::ReserveRows() {
    m_nListCapacity = GrowListCapacity(m_nListCapacity, m_totals.nFiles);
    m_rows.Reserve(static_cast<std::size_t>(m_nListCapacity));
}

void CCliHost::AddRow(FileRow&& row) { m_rows.Add(row.cells); }

void CCliHost::AddToTotals(const FileStats& stats) { m_totals.Add(stats); }

void CCliHost::Finish(bool stoppedByUser) {
    m_bStoppedByUser = stoppedByUser;
    m_progress.Finish(CompletionText(stoppedByUser));
}
