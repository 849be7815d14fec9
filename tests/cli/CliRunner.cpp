/*
 * Starts the built program as a child process and gathers its exit code and output, once with the
 * Win32 API and once with fork and exec. The constructor launches the child with an empty input
 * and its output streams going to two files in cwd or to the caller's descriptors. Wait blocks
 * until the child ends, reads both files and removes them, and sets the flag that tells the
 * destructor there is nothing left to kill. The file names are fixed, so children running at the
 * same time need different cwd folders.
 */
#include "CliRunner.h"
#include "TempFolder.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

// One argument as the C runtime's command-line parser reads it back.
std::wstring Quoted(const std::wstring& arg) {
    // An empty argument must still get quotes, or it would vanish from the command line and shift
    // the ones after it.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal except before a quote, where each one needs a second.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

HANDLE InheritableFile(const fs::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, disposition, 0, nullptr);
}

// The caller's descriptor may have a handle the child cannot inherit, and it must stay open after
// the constructor closes its own handles, hence an inheritable duplicate.
HANDLE InheritableCopy(int fd) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(_get_osfhandle(fd)),
                    GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
    return copy;
}

}  // namespace

CCliProcess::CCliProcess(const fs::path& cwd, const std::vector<std::string>& args, int stderrFd,
                         int stdoutFd)
    : m_outPath(cwd / ".cli-stdout"), m_errPath(cwd / ".cli-stderr") {
    // Absolute, as the built program's path may be in the form of the build machine.
    const fs::path program = fs::absolute(PathFromUtf8(TALLIX_CLI_PATH)).make_preferred();
    std::wstring commandLine = Quoted(program.native());
    for (const std::string& arg : args) commandLine += L" " + Quoted(WideFromUtf8(arg));

    const HANDLE out = stdoutFd >= 0 ? InheritableCopy(stdoutFd)
                                     : InheritableFile(m_outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = stderrFd >= 0 ? InheritableCopy(stderrFd)
                                     : InheritableFile(m_errPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, cwd.c_str(), &startup, &process);
    // Read before the CloseHandle calls below, which may overwrite the last error.
    const DWORD error = started ? 0 : GetLastError();
    // The child holds its own copies by now. The write end of a pipe left open here would keep its
    // reader from seeing the end.
    for (HANDLE handle : {in, out, err})
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
    if (!started)
        throw std::runtime_error("cannot start " + std::string(TALLIX_CLI_PATH) + ": error " +
                                 std::to_string(error));
    CloseHandle(process.hThread);
    m_process = process.hProcess;
    m_pid = process.dwProcessId;
}

CCliProcess::~CCliProcess() {
    if (m_process == nullptr) return;
    if (!m_bWaited) {
        TerminateProcess(m_process, 137);
        WaitForSingleObject(m_process, INFINITE);
    }
    CloseHandle(m_process);
}

CliResult CCliProcess::Wait() {
    CliResult result;
    WaitForSingleObject(m_process, INFINITE);
    m_bWaited = true;
    DWORD code = 0;
    if (!GetExitCodeProcess(m_process, &code)) throw std::runtime_error("no exit code");
    result.exitCode = static_cast<int>(code);
    result.out = ReadBytes(m_outPath);
    // Standard error is text, whose line ends Windows writes as CR LF.
    const std::string err = ReadBytes(m_errPath);
    // A CR goes only when LF follows: a lone CR, as a progress line uses, stays.
    for (std::size_t i = 0; i < err.size(); ++i)
        if (!(err[i] == '\r' && i + 1 < err.size() && err[i + 1] == '\n')) result.err += err[i];
    std::error_code ec;
    fs::remove(m_outPath, ec);
    fs::remove(m_errPath, ec);
    return result;
}

#else

CCliProcess::CCliProcess(const fs::path& cwd, const std::vector<std::string>& args, int stderrFd,
                         int stdoutFd)
    : m_outPath(cwd / ".cli-stdout"), m_errPath(cwd / ".cli-stderr") {
    // These pointers lead into program and copies, which must stay alive and unchanged until
    // execv. The strings are built before fork, as the child of a threaded process should not
    // allocate memory.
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
        // Opened before chdir, so that a relative cwd is not applied twice to the file paths.
        const int out =
            stdoutFd >= 0 ? stdoutFd : open(outText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err =
            stderrFd >= 0 ? stderrFd : open(errText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || chdir(cwdText.c_str()) != 0) _exit(127);
        // dup2 clears close-on-exec on the new descriptor, so a pipe end opened with O_CLOEXEC
        // survives as a standard stream while its original closes.
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, and Wait then reports 127 instead of the constructor throwing.
        _exit(127);
    }
}

CCliProcess::~CCliProcess() {
    if (m_bWaited || m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    int status = 0;
    // Reaps the killed child, which would otherwise stay as a zombie; a signal may interrupt the
    // call, so it is repeated.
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
    // An exit with 2 gives 2; a death by SIGKILL, signal 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadBytes(m_outPath);
    result.err = ReadBytes(m_errPath);
    std::error_code ec;
    fs::remove(m_outPath, ec);
    fs::remove(m_errPath, ec);
    return result;
}

#endif

CliResult RunCli(const fs::path& cwd, const std::vector<std::string>& args) {
    return CCliProcess(cwd, args).Wait();
}
