/*
 * Keeps a run's inputs from Begin until End, which makes a history record of them and the results
 * and writes it. Without TALLIX_HISTORY the same calls are there but write nothing.
 */
#include "gui/app/HistoryRecorder.h"

#if defined(TALLIX_HISTORY)
#include "core/history/RunHistory.h"
#endif

CHistoryRecorder::CHistoryRecorder() {
#if defined(TALLIX_HISTORY)
    m_path = DefaultHistoryPath();
#else
    m_bEnabled = false;
#endif
}

bool CHistoryRecorder::Available() {
#if defined(TALLIX_HISTORY)
    return true;
#else
    return false;
#endif
}

void CHistoryRecorder::SetPath(std::string path) {
#if defined(TALLIX_HISTORY)
    m_path = path.empty() ? DefaultHistoryPath() : std::move(path);
#else
    m_path = std::move(path);
#endif
}

void CHistoryRecorder::Begin(const RunRequest& request, MixedLineMethod method) {
    m_request = request;
    m_method = method;
    m_bBegun = true;
#if defined(TALLIX_HISTORY)
    m_nStarted = NowUtc();
#endif
}

QString CHistoryRecorder::End(const IRowSource& rows, const RunTotals& totals, bool bStopped) {
    const bool bBegun = m_bBegun;
    // Cleared before the early return, so each Begin serves one End at most, even while the
    // history is off.
    m_bBegun = false;
    m_nLastWrittenId = 0;
    if (!bBegun || !m_bEnabled) return {};
#if defined(TALLIX_HISTORY)
    HistoryRun run =
        MakeHistoryRun(m_request, m_method, rows, totals, bStopped, m_nStarted, NowUtc());
    const std::string problem = WriteRunToHistory(m_path, run);
    // Set only after a successful write; otherwise it stays 0.
    if (problem.empty()) m_nLastWrittenId = run.id;
    return QString::fromStdString(problem);
#else
    (void)rows;
    (void)totals;
    (void)bStopped;
    return {};
#endif
}
