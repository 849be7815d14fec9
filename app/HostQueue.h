// The bounded queue that carries the counting worker's window operations to the main thread,
// which applies them in order in batches. The worker waits only while the queue is full, and
// before the run's last operation until the queue is empty.
#pragma once

#include "engine/Records.h"
#include "run/CountHost.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

struct HostOperation {
    enum Kind { kShowProgress, kReserveRows, kAddRow, kRedrawRow, kAddToTotals, kFinish };
    Kind kind;
    FileRow row;                  // kAddRow; kShowProgress keeps the path in row.fullPath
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
