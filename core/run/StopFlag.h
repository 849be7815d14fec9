// The one signal from a front end to a running worker: stop after the file at hand. Lock-free,
// so that a signal handler may raise it.
#pragma once

#include <atomic>

class CStopFlag {
public:
    void Clear() { m_bStop.store(false); }
    void RequestStop() { m_bStop.store(true); }
    bool StopRequested() const { return m_bStop.load(); }

private:
    std::atomic<bool> m_bStop{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};
