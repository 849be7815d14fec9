// The bounded queue that carries what the counting worker reports to the main thread, which
// applies it in order in batches. The worker waits only while the queue is full, and before the
// run's last event until the queue is empty.
#pragma once

#include "core/run/CountedFile.h"
#include "core/run/RunProblems.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One of the sink's calls on its way: the file the run is at, a counted file, the end.
struct RunEvent {
    enum Kind { kProgress, kCounted, kFinished };
    Kind kind = kProgress;
    std::string progressPath;  // kProgress
    CountedFile file;          // kCounted
    bool bStopped = false;     // kFinished
    std::string failure;       // kFinished: why the run ended early, if it did
    std::vector<RunProblem> problems;  // kFinished: what the run could not read
};

class CRunQueue {
public:
    // wake is called (on the worker's thread) when the worker starts waiting, so that the main
    // thread applies the queue at once instead of at its next tick.
    CRunQueue(std::size_t nCapacity, std::function<void()> wake);

    // Worker side.
    void Push(RunEvent event);
    void WaitUntilEmpty();

    // Main thread: everything queued so far, in order; wakes a waiting worker.
    std::deque<RunEvent> TakeAll();
    bool IsEmpty() const;

private:
    const std::size_t m_nCapacity;
    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::condition_variable m_drained;
    std::deque<RunEvent> m_events;
};
