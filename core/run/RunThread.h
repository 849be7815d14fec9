// A thread of a counting run. On POSIX systems it has a small stack of its own instead of the
// default (often 8 MiB each), so that a run of many threads keeps its address space small: the
// walk and the classifiers keep their data on the heap, not the stack.
#pragma once

#include <functional>
#include <memory>

class CRunThread {
public:
    CRunThread();
    // Starts body on a new thread; throws std::system_error when no thread can be started.
    explicit CRunThread(std::function<void()> body);
    CRunThread(CRunThread&& other) noexcept;
    CRunThread& operator=(CRunThread&& other) noexcept;
    ~CRunThread();  // joins a thread still running

    bool Joinable() const { return m_state != nullptr; }
    void Join();

private:
    struct CState;
    std::unique_ptr<CState> m_state;
};
