/*
 * Passes events between two threads under one mutex: a caller that has to wait calls the wake
 * callback and sleeps until TakeAll has swapped the deque out and notified.
 */
#include "gui/app/RunQueue.h"

CRunQueue::CRunQueue(std::size_t nCapacity, std::function<void()> wake)
    : m_nCapacity(nCapacity), m_wake(std::move(wake)) {}

void CRunQueue::Push(RunEvent event) {
    std::unique_lock lock(m_mutex);
    if (m_events.size() >= m_nCapacity) {
        // The callback runs unlocked, so it may take this mutex itself; wait() then tests the size
        // first, in case the queue was drained meanwhile.
        lock.unlock();
        m_wake();
        lock.lock();
        m_drained.wait(lock, [this] { return m_events.size() < m_nCapacity; });
    }
    m_events.push_back(std::move(event));
}

void CRunQueue::WaitUntilEmpty() {
    std::unique_lock lock(m_mutex);
    if (m_events.empty()) return;
    lock.unlock();
    m_wake();
    lock.lock();
    m_drained.wait(lock, [this] { return m_events.empty(); });
}

std::deque<RunEvent> CRunQueue::TakeAll() {
    std::deque<RunEvent> taken;
    {
        std::lock_guard lock(m_mutex);
        taken.swap(m_events);
    }
    m_drained.notify_all();
    return taken;
}

bool CRunQueue::IsEmpty() const {
    std::lock_guard lock(m_mutex);
    return m_events.empty();
}
