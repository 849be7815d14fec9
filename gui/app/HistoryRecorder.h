// The window's side of the history of runs: the run's inputs kept when it starts, and the run
// written when it has finished, unless the Setting dialog has switched the history off.
#pragma once

#include "core/engine/Records.h"
#include "core/export/RowSource.h"
#include "core/run/RunRequest.h"

#include <QString>

#include <cstdint>
#include <string>

class CHistoryRecorder {
public:
    CHistoryRecorder();

    // Whether this build keeps a history at all (it needs SQLite).
    static bool Available();

    bool Enabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    // history.sqlite in the user's data folder unless a path is given (the profile may name one).
    const std::string& Path() const { return m_path; }
    void SetPath(std::string path);

    // The inputs as the run starts with them; the method is the one the run starts counting by.
    void Begin(const RunRequest& request, MixedLineMethod method);
    // Writes the run begun last. Returns the one line for the status line when it could not be
    // written, empty when it was (or the history is off).
    QString End(const IRowSource& rows, const RunTotals& totals, bool bStopped);
    // The history's number of the run End wrote last, 0 when it wrote none; a comparison with
    // the last run before it passes over it.
    std::int64_t LastWrittenId() const { return m_nLastWrittenId; }

private:
    bool m_bEnabled = true;
    bool m_bBegun = false;
    std::string m_path;
    RunRequest m_request;
    MixedLineMethod m_method = kDefaultMixedLineMethod;
    std::int64_t m_nStarted = 0;
    std::int64_t m_nLastWrittenId = 0;
};
