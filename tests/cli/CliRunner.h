#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// Runs the real tallix-cli binary for the end-to-end tests and collects what it wrote.

struct CliResult {
    int exitCode = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// tallix-cli started in `cwd` with its standard output and error going to files in `cwd`.
class CCliProcess {
public:
    // stderrFd, stdoutFd: -1 sends the stream to a file, anything else is used as it is.
    CCliProcess(const std::filesystem::path& cwd, const std::vector<std::string>& args,
                int stderrFd = -1, int stdoutFd = -1);
    // A run the test gave up on is killed, so that no test leaves a process behind.
    ~CCliProcess();
    CCliProcess(const CCliProcess&) = delete;
    CCliProcess& operator=(const CCliProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    CliResult Wait();

private:
    std::filesystem::path m_outPath;
    std::filesystem::path m_errPath;
    pid_t m_pid = -1;
    bool m_bWaited = false;
};

CliResult RunCli(const std::filesystem::path& cwd, const std::vector<std::string>& args);
