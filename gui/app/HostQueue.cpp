/*
 * Hands operations from a worker to the main thread through a bounded deque; a worker that must
 * wait calls wake and sleeps until TakeAll empties the deque.
 */
#include "gui/app/HostQueue.h"

CHostQueue::CHostQueue(std::size_t nCapacity, std::function<void()> wake)
    : m_nCapacity(nCapacity), m_wake(std::move(wake)) {}

void CHostQueue::Push(HostOperation operation) {
    std::unique_lock lock(m_mutex);
    if (m_operations.size() >= m_nCapacity) {
        // Unlocked for the call, so that a wake that led to TakeAll would not block on this mutex.
        // The wait tests its condition first, so a drain in between is not missed.
        lock.unlock();
        m_wake();
        lock.lock();
        m_drained.wait(lock, [this] { return m_operations.size() < m_nCapacity; });
    }
    m_operations.push_back(std::move(operation));
}

void CHostQueue::WaitUntilEmpty() {
    std::unique_lock lock(m_mutex);
    if (m_operations.empty()) return;
    lock.unlock();
    m_wake();
    lock.lock();
    m_drained.wait(lock, [this] { return m_operations.empty(); });
}

std::deque<HostOperation> CHostQueue::TakeAll() {
    std::deque<HostOperation> taken;
    {
        std::lock_guard lock(m_mutex);
        taken.swap(m_operations);
    }
    m_drained.notify_all();
    return taken;
}

bool CHostQueue::IsEmpty() const {
    std::lock_guard lock(m_mutex);
    return m_operations.empty();
}
