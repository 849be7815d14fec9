// A value that the threads of a run wait on, each for the change it needs.
#pragma once

#include <atomic>
#include <cstdint>

#ifdef __linux__
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#else
#include <condition_variable>
#include <mutex>
#endif

// A value that threads wait on until it says what they wait for. Reading and changing it cost
// an atomic access; a change costs a call to the system only while a thread sleeps on it.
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
        // A change made once the count is up finds a sleeper and wakes it: none is missed, since
        // the count and the value are both sequentially consistent.
        ++m_nSleepers;
#ifdef __linux__
        // On the kernel's own wait, which a wake-up takes no lock for: the walker of a run wakes
        // a counting thread for every run of files it lists, and a condition variable's lock,
        // taken in turn with the thread going to sleep, cost it more than the wake itself. The
        // count of wake-ups is read before the value, so a wake-up between the two ends the
        // sleep at once.
        for (;;) {
            const std::uint32_t wakes = m_nWakes.load();
            if (!stillWaiting(value = m_value.load())) break;
            syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&m_nWakes), FUTEX_WAIT_PRIVATE,
                    wakes, nullptr, nullptr, 0);
        }
#else
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (stillWaiting(value = m_value.load())) m_changed.wait(lock);
        }
#endif
        --m_nSleepers;
        return value;
    }

    // Wakes the threads that sleep on the value, if any; whether there were.
    bool Wake() {
        if (m_nSleepers.load() == 0) return false;
#ifdef __linux__
        ++m_nWakes;
        syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&m_nWakes), FUTEX_WAKE_PRIVATE, INT_MAX,
                nullptr, nullptr, 0);
#else
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changed.notify_all();
#endif
        return true;
    }

private:
    std::atomic<std::int64_t> m_value{0};
    std::atomic<int> m_nSleepers{0};
#ifdef __linux__
    std::atomic<std::uint32_t> m_nWakes{0};
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
#else
    std::mutex m_mutex;
    std::condition_variable m_changed;
#endif
};
