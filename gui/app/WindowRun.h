// A counting run of the main window: the worker's thread, the bounded queue that carries the
// worker's window operations to the main thread with the timer that applies them, the stop
// request, and the two settings the worker reads under their lock. The window itself only
// applies each batch of operations to its controls.
#pragma once

#include "gui/app/HostQueue.h"
#include "core/engine/ExtensionTable.h"
#include "gui/ui/Hook.h"
#include "core/run/CountHost.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// The idle flag the worker polls, seen as a stop request: clear while a run goes on
// undisturbed, set while no run goes on and once a stop has been asked for.
class CStopRequest {
public:
    void Clear() { m_nIdle.store(0); }
    void RequestStop() { m_nIdle.store(1); }
    bool StopRequested() const { return m_nIdle.load() != 0; }
    std::atomic<std::int32_t>& IdleFlag() { return m_nIdle; }

private:
    std::atomic<std::int32_t> m_nIdle{1};
};

class CWindowRun : public QObject, private ICountHost {
    Q_OBJECT
public:
    // What a run counts, fixed when it starts.
    struct Inputs {
        std::string folder;
        std::string pattern;
        bool includeSubfolders = true;
        ExtensionTable extensions;
        std::string skipFolders;  // folder names not entered
    };
    // Main thread: the window carries out one batch of the worker's operations, in order. The
    // run's last batch ends with kFinish; once it has been applied the run is over.
    using ApplyBatch = std::function<void(std::deque<HostOperation>& operations)>;
    // What runs on the worker's thread with the run as its host.
    using Body = std::function<void(ICountHost& host)>;

    explicit CWindowRun(ApplyBatch apply);
    // A run still going on is stopped and waited for; its remaining operations are dropped,
    // as the window they were meant for is going away.
    ~CWindowRun() override;

    // Starts the worker. The window has been prepared for the run; not while IsRunning().
    void Start(Inputs inputs);
    // From Start until the worker has finished and its last operation has been applied.
    bool IsRunning() const { return m_worker.joinable(); }
    void RequestStop() { m_stop.RequestStop(); }
    bool StopRequested() const { return m_stop.StopRequested(); }
    // Asks for a stop and applies the worker's operations, with the event loop turning, until
    // the run is over or the time is up. Returns whether the run is over.
    bool StopAndWait(std::chrono::milliseconds timeout = std::chrono::milliseconds::max());
    // Applies whatever the worker has queued; the apply timer does this every ~30 ms.
    void ApplyPending();

    // The Setting dialog's two values. A change during a run applies from one file on: every
    // file before it is counted with the old values, every file from it on with the new.
    CountSettings Settings() const override;
    void ChangeSettings(CountSettings settings);

    // Empty, the parallel worker with one counting thread per processor; tests put a body of
    // their own in place.
    static CHook<void(ICountHost& host)>& BodyHook();

private:
    // ICountHost, on the worker's thread.
    std::string Folder() const override { return m_inputs.folder; }
    bool IncludeSubfolders() const override { return m_inputs.includeSubfolders; }
    std::string SkipFolders() const override { return m_inputs.skipFolders; }
    std::string Pattern() const override { return m_inputs.pattern; }
    // Copied into the worker's own strings, which keep their room: the walk reads the pattern
    // for every file entry, and the window's default pattern is long.
    void ReadPattern(std::string& pattern) const override { pattern = m_inputs.pattern; }
    void ReadSettings(CountSettings& settings) const override;
    const ExtensionTable& Extensions() const override { return m_inputs.extensions; }
    std::atomic<std::int32_t>& IdleFlag() override { return m_stop.IdleFlag(); }
    void ShowProgress(const std::string& fullPath) override;
    void ReserveRows() override;
    void AddRow(FileRow&& row) override;
    void RedrawRow() override;
    void AddToTotals(const FileStats& stats) override;
    void Finish(bool stoppedByUser) override;
    // Adds a step to the counted file being gathered; one that does not come after its steps
    // so far begins the next file's.
    HostOperation& GatherStep(HostOperation::Step step);
    void PushGathered();

    ApplyBatch m_apply;
    Inputs m_inputs;
    CStopRequest m_stop;
    mutable std::mutex m_settingsMutex;
    CountSettings m_settings;
    CHostQueue m_queue;
    HostOperation m_gathered;  // the worker's only
    QTimer m_applyTimer;
    std::atomic<bool> m_bWorkerReturned{false};
    std::thread m_worker;
};
