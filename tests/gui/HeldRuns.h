// Window runs held mid-way for as long as a test needs: while a CHeldRuns lives, every run of a
// CWindowRun counts on the parallel worker through a sink that passes everything on and holds
// the worker in Counted before a given row, whatever a stop request says, until Release().
// Declare it after the dialog or run it holds, so that it releases the worker first. A run it
// held goes on after it is gone, so the worker shares the holding state rather than borrowing it.
#pragma once

#include "gui/app/WindowRun.h"
#include "core/run/ParallelWorker.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class CHeldRuns {
public:
    // nHeldRow: the row (counted from 0) before which the worker waits; -1 never holds.
    explicit CHeldRuns(int nHeldRow, int nJobs = 4)
        : m_pState(std::make_shared<CState>(nHeldRow)),
          m_body(CWindowRun::BodyHook(), [state = m_pState, nJobs](const CountRun& run) {
              CHoldingSink holding(run.sink, state);
              CountWorkerParallel({run.request, run.settings, run.stop, holding, run.problems}, nJobs);
          }) {}
    ~CHeldRuns() { Release(); }
    CHeldRuns(const CHeldRuns&) = delete;
    CHeldRuns& operator=(const CHeldRuns&) = delete;

    // Whether a worker got to the held row within the time.
    bool WaitUntilHeld(int nTimeoutMs = 30000) {
        CState& state = *m_pState;
        std::unique_lock lock(state.mutex);
        return state.changed.wait_for(lock, std::chrono::milliseconds(nTimeoutMs),
                                      [&state] { return state.bHeld; });
    }
    void Release() {
        std::lock_guard lock(m_pState->mutex);
        m_pState->bReleased = true;
        m_pState->changed.notify_all();
    }

private:
    struct CState {
        explicit CState(int nHeldRow) : nHeldRow(nHeldRow) {}
        void Hold() {
            std::unique_lock lock(mutex);
            bHeld = true;
            changed.notify_all();
            changed.wait(lock, [this] { return bReleased; });
        }
        const int nHeldRow;
        std::mutex mutex;
        std::condition_variable changed;
        bool bHeld = false;
        bool bReleased = false;
    };

    class CHoldingSink : public IRunSink {
    public:
        CHoldingSink(IRunSink& inner, std::shared_ptr<CState> state)
            : m_inner(inner), m_pState(std::move(state)) {}
        void Progress(const std::string& fullPath) override { m_inner.Progress(fullPath); }
        void Counted(const CountedFile& file) override {
            if (m_nRows++ == m_pState->nHeldRow) m_pState->Hold();
            m_inner.Counted(file);
        }
        void Finished(bool stopped) override { m_inner.Finished(stopped); }

    private:
        IRunSink& m_inner;
        std::shared_ptr<CState> m_pState;
        int m_nRows = 0;
    };

    std::shared_ptr<CState> m_pState;
    CHookOverride<void(const CountRun&)> m_body;
};
