#pragma once

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

// Runs the real tallix-cli binary for the end-to-end tests and collects what it wrote.

struct CliResult {
    int exitCode = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

#ifdef _WIN32
using ProcessId = unsigned long;
#else
using ProcessId = pid_t;
#endif

// tallix-cli started in `cwd` with its standard output and error going to files in `cwd`. The
// arguments are UTF-8; on Windows they reach the program as its wide command line.
class CCliProcess {
public:
    // stderrFd, stdoutFd: -1 sends the stream to a file, anything else is used as it is.
    CCliProcess(const std::filesystem::path& cwd, const std::vector<std::string>& args,
                int stderrFd = -1, int stdoutFd = -1);
    // A run the test gave up on is killed, so that no test leaves a process behind.
    ~CCliProcess();
    CCliProcess(const CCliProcess&) = delete;
    CCliProcess& operator=(const CCliProcess&) = delete;

    ProcessId Pid() const { return m_pid; }
    CliResult Wait();

private:
    std::filesystem::path m_outPath;
    std::filesystem::path m_errPath;
    ProcessId m_pid = 0;
#ifdef _WIN32
    void* m_process = nullptr;  // the HANDLE
#endif
    bool m_bWaited = false;
};

CliResult RunCli(const std::filesystem::path& cwd, const std::vector<std::string>& args);
