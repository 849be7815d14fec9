// The bounded queue that carries the counting worker's window operations to the main thread,
// which applies them in order in batches. The worker waits only while the queue is full, and
// before the run's last operation until the queue is empty.
#pragma once

#include "core/engine/Records.h"
#include "core/run/CountHost.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

// The worker's window operations on their way. The ones that follow a file's count (reserve
// rows, add its row, redraw it, add it to the totals) travel together as one kCountedFile, which
// the window carries out in that order; the progress text and the finish travel alone.
struct HostOperation {
    enum Kind { kShowProgress, kCountedFile, kFinish };
    enum Step : unsigned { kReserveRows = 1, kAddRow = 2, kRedrawRow = 4, kAddToTotals = 8 };
    Kind kind = kShowProgress;
    unsigned nSteps = 0;          // kCountedFile: the steps it holds
    std::string fullPath;         // kShowProgress
    FileRow row;                  // kAddRow
    FileStats stats;              // kAddToTotals
    bool bStoppedByUser = false;  // kFinish
};

class CHostQueue {
public:
    // wake is called (on the worker's thread) when the worker starts waiting, so that the main
    // thread applies the queue at once instead of at its next tick.
    CHostQueue(std::size_t nCapacity, std::function<void()> wake);

    // Worker side.
    void Push(HostOperation operation);
    void WaitUntilEmpty();

    // Main thread: everything queued so far, in order; wakes a waiting worker.
    std::deque<HostOperation> TakeAll();
    bool IsEmpty() const;

private:
    const std::size_t m_nCapacity;
    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::condition_variable m_drained;
    std::deque<HostOperation> m_operations;
};
