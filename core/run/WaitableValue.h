// A value that the threads of a run wait on, each for the change it needs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A value that threads wait on until it says what they wait for. Reading and changing it cost
// an atomic access; its lock is taken only while a thread sleeps on it, to wake that thread.
// (std::atomic::wait would do, but the C++ library of MinGW's GCC 12 can lose a wake-up.)
class CWaitableValue {
public:
    std::int64_t Load() const { return m_value.load(); }

    void Store(std::int64_t value) {
        m_value.store(value);
        Wake();
    }
    // Changes the value but leaves its waiters to a Wake() to come.
    void StoreQuietly(std::int64_t value) { m_value.store(value); }

    // Changes the value from expected to value and wakes its waiters, unless it is no longer
    // expected.
    bool Exchange(std::int64_t expected, std::int64_t value) {
        if (!m_value.compare_exchange_strong(expected, value)) return false;
        Wake();
        return true;
    }

    // Waits while stillWaiting(value) holds; returns the value that ended the wait.
    template <class Predicate>
    std::int64_t Await(Predicate stillWaiting) {
        std::int64_t value = m_value.load();
        if (!stillWaiting(value)) return value;
        std::unique_lock<std::mutex> lock(m_mutex);
        // A change made once the count is up finds a sleeper, and takes the lock to wake it:
        // none is missed, since the count and the value are both sequentially consistent.
        ++m_nSleepers;
        while (stillWaiting(value = m_value.load())) m_changed.wait(lock);
        --m_nSleepers;
        return value;
    }

    // Wakes the threads that sleep on the value, if any; whether there were.
    bool Wake() {
        if (m_nSleepers.load() == 0) return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changed.notify_all();
        return true;
    }

private:
    std::atomic<std::int64_t> m_value{0};
    std::atomic<int> m_nSleepers{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
};
