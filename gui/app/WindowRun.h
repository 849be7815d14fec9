// A counting run of the main window: the worker's thread, the bounded queue that carries what
// the worker reports to the main thread with the timer that applies it, the stop flag, and the
// two settings the worker reads under their lock. The window itself only applies each batch of
// events to its controls.
#pragma once

#include "core/run/CountRun.h"
#include "gui/app/RunQueue.h"
#include "gui/ui/Hook.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <thread>

class CWindowRun : public QObject, private IRunSink {
    Q_OBJECT
public:
    // Main thread: the window applies one batch of the worker's events, in order. The run's last
    // batch ends with kFinished; once it has been applied the run is over.
    using ApplyBatch = std::function<void(std::deque<RunEvent>& events)>;

    explicit CWindowRun(ApplyBatch apply);
    // A run still going on is stopped and waited for; its remaining events are dropped, as the
    // window they were meant for is going away.
    ~CWindowRun() override;

    // Starts the worker. The window has been prepared for the run; not while IsRunning(). The
    // request's method and log path are not read: the live settings are.
    void Start(RunRequest request);
    // From Start until the worker has finished and its last event has been applied.
    bool IsRunning() const { return m_worker.joinable(); }
    void RequestStop() { m_stop.RequestStop(); }
    bool StopRequested() const { return m_stop.StopRequested(); }
    // Asks for a stop and applies the worker's events, with the event loop turning, until the run
    // is over or the time is up. Returns whether the run is over.
    bool StopAndWait(std::chrono::milliseconds timeout = std::chrono::milliseconds::max());
    // Applies whatever the worker has queued; the apply timer does this every ~30 ms.
    void ApplyPending();

    // The Setting dialog's two values. A change during a run applies from one file on: every
    // file before it is counted with the old values, every file from it on with the new.
    CountSettings Settings() const { return m_settings.Get(); }
    void ChangeSettings(CountSettings settings) { m_settings.Change(std::move(settings)); }

    // Empty, the parallel worker with one counting thread per processor; tests put a body of
    // their own in place.
    static CHook<void(const CountRun& run)>& BodyHook();

private:
    // IRunSink, on the worker's thread.
    void Progress(const std::string& fullPath) override;
    void Counted(const CountedFile& file) override;
    void Finished(bool stopped) override;
    void Finished(bool stopped, std::string failure);

    ApplyBatch m_apply;
    RunRequest m_request;
    CLiveSettings m_settings;
    CStopFlag m_stop;
    CRunProblems m_problems;
    CRunQueue m_queue;
    QTimer m_applyTimer;
    std::atomic<bool> m_bWorkerReturned{false};
    std::thread m_worker;
};
