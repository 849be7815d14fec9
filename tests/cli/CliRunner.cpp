#include "CliRunner.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace fs = std::filesystem;

CCliProcess::CCliProcess(const fs::path& cwd, const std::vector<std::string>& args, int stderrFd,
                         int stdoutFd)
    : m_outPath(cwd / ".cli-stdout"), m_errPath(cwd / ".cli-stderr") {
    std::vector<char*> argv;
    std::string program = TALLIX_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string cwdText = cwd.string();
    const std::string outText = m_outPath.string();
    const std::string errText = m_errPath.string();

    m_pid = fork();
    if (m_pid < 0) throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        const int out =
            stdoutFd >= 0 ? stdoutFd : open(outText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err =
            stderrFd >= 0 ? stderrFd : open(errText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || chdir(cwdText.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
}

CCliProcess::~CCliProcess() {
    if (m_bWaited || m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

CliResult CCliProcess::Wait() {
    CliResult result;
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    m_bWaited = true;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadBytes(m_outPath);
    result.err = ReadBytes(m_errPath);
    std::error_code ec;
    fs::remove(m_outPath, ec);
    fs::remove(m_errPath, ec);
    return result;
}

CliResult RunCli(const fs::path& cwd, const std::vector<std::string>& args) {
    return CCliProcess(cwd, args).Wait();
}
