// Window runs held mid-way for as long as a test needs: while a CHeldRuns lives, every run of a
// CWindowRun counts on the parallel worker through a host that passes everything on and holds
// the worker in AddRow before a given row, whatever a stop request says, until Release().
// Declare it after the dialog or run it holds, so that it releases the worker first.
#pragma once

#include "app/WindowRun.h"
#include "run/ParallelWorker.h"

#include <condition_variable>
#include <mutex>

class CHeldRuns {
public:
    // nHeldRow: the row (counted from 0) before which the worker waits; -1 never holds.
    explicit CHeldRuns(int nHeldRow, int nJobs = 4) : m_nHeldRow(nHeldRow) {
        m_previous = CWindowRun::SetBody([this, nJobs](ICountHost& host) {
            CHoldingHost holding(host, *this);
            return CountWorkerParallel(holding, nJobs);
        });
    }
    ~CHeldRuns() {
        Release();
        CWindowRun::SetBody(m_previous);
    }
    CHeldRuns(const CHeldRuns&) = delete;
    CHeldRuns& operator=(const CHeldRuns&) = delete;

    // Whether a worker got to the held row within the time.
    bool WaitUntilHeld(int nTimeoutMs = 30000) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(nTimeoutMs),
                                  [this] { return m_bHeld; });
    }
    void Release() {
        std::lock_guard lock(m_mutex);
        m_bReleased = true;
        m_changed.notify_all();
    }

private:
    class CHoldingHost : public ICountHost {
    public:
        CHoldingHost(ICountHost& inner, CHeldRuns& held) : m_inner(inner), m_held(held) {}
        std::string Folder() const override { return m_inner.Folder(); }
        bool IncludeSubfolders() const override { return m_inner.IncludeSubfolders(); }
        std::string Pattern() const override { return m_inner.Pattern(); }
        const ExtensionTable& Extensions() const override { return m_inner.Extensions(); }
        CountSettings Settings() const override { return m_inner.Settings(); }
        std::atomic<std::int32_t>& IdleFlag() override { return m_inner.IdleFlag(); }
        void ShowProgress(const std::string& fullPath) override { m_inner.ShowProgress(fullPath); }
        void ReserveRows() override { m_inner.ReserveRows(); }
        void AddRow(FileRow row) override {
            if (m_nRows++ == m_held.m_nHeldRow) m_held.Hold();
            m_inner.AddRow(std::move(row));
        }
        void RedrawRow() override { m_inner.RedrawRow(); }
        void AddToTotals(const FileStats& stats) override { m_inner.AddToTotals(stats); }
        void Finish(bool stoppedByUser) override { m_inner.Finish(stoppedByUser); }

    private:
        ICountHost& m_inner;
        CHeldRuns& m_held;
        int m_nRows = 0;
    };

    void Hold() {
        std::unique_lock lock(m_mutex);
        m_bHeld = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_bReleased; });
    }

    const int m_nHeldRow;
    CWindowRun::Body m_previous;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bHeld = false;
    bool m_bReleased = false;
};
