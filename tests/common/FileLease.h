// A write lease on a file, held by a test: whoever opens the file then waits until the lease is
// given up, which holds a run inside the opening of that file. Where no leases are granted
// (other systems, some file systems) Held() is false.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

class CFileLease {
public:
    // The file must not be open anywhere else.
    explicit CFileLease(const std::string& path) {
#ifdef F_SETLEASE
        m_previous = std::signal(SIGIO, SIG_IGN);  // the notice that an opener waits
        m_fd = open(path.c_str(), O_RDWR);
        if (m_fd >= 0 && fcntl(m_fd, F_SETLEASE, F_WRLCK) != 0) {
            close(m_fd);
            m_fd = -1;
        }
#else
        (void)path;
#endif
    }
    ~CFileLease() {
        Release();
#ifdef F_SETLEASE
        std::signal(SIGIO, m_previous);
#endif
    }
    CFileLease(const CFileLease&) = delete;
    CFileLease& operator=(const CFileLease&) = delete;

    bool Held() const { return m_fd >= 0; }

    // True once someone has asked to open the file, within 20 seconds.
    bool AwaitOpener() const {
#ifdef F_SETLEASE
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Held() && fcntl(m_fd, F_GETLEASE) == F_WRLCK) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
#endif
        return Held();
    }

    // Lets the opener go on.
    void Release() {
        if (m_fd < 0) return;
#ifdef F_SETLEASE
        fcntl(m_fd, F_SETLEASE, F_UNLCK);
#endif
        close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
#ifdef F_SETLEASE
    void (*m_previous)(int) = SIG_DFL;
#endif
};
