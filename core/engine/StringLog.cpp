#include "core/engine/StringLog.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "core/engine/NativeFile.h"
#include "core/text/PrintableText.h"

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr const char* kHeader = "File\tLine\tWrong\r\n";
constexpr const char* kNotAFile = "it is not a regular file";
constexpr const char* kAFolder = "it is a folder";

std::string Reason(int error) { return std::generic_category().message(error != 0 ? error : EIO); }

// The log file open for appending, which Open makes sure is a regular file.
class CLogFile {
public:
    CLogFile() = default;
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;
    ~CLogFile() {
        std::string ignored;
        Close(ignored);
    }

    bool IsEmpty() const { return m_bEmpty; }

#if defined(_WIN32)
    bool Open(const std::string& path, std::string& reason) {
        // Checked first, so that a named pipe or a device is never opened at all.
        std::error_code ignored;
        const auto status = std::filesystem::status(OpenablePath(path), ignored);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            reason = std::filesystem::is_directory(status) ? kAFolder : kNotAFile;
            return false;
        }
        // Binary mode and our own CR LF: the log has the same bytes on every platform.
        m_pFile = OpenNativeFile(path, "ab");
        if (m_pFile == nullptr) {
            reason = Reason(errno);
            return false;
        }
        struct _stat64 opened {};
        if (_fstat64(_fileno(m_pFile), &opened) != 0 || (opened.st_mode & _S_IFMT) != _S_IFREG) {
            reason = kNotAFile;
            std::fclose(m_pFile);
            m_pFile = nullptr;
            return false;
        }
        m_bEmpty = opened.st_size == 0;
        return true;
    }

    bool Write(std::string_view text, std::string& reason) {
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), m_pFile) == text.size()) return true;
        reason = Reason(errno);
        return false;
    }

    bool Close(std::string& reason) {
        if (m_pFile == nullptr) return true;
        errno = 0;
        const bool closed = std::fclose(m_pFile) == 0;
        m_pFile = nullptr;
        if (!closed) reason = Reason(errno);
        return closed;
    }

private:
    std::FILE* m_pFile = nullptr;
#else
    bool Open(const std::string& path, std::string& reason) {
        // Checked first, so that a pipe or a device is never opened at all; the check after the
        // opening catches one put in the log's place in between, and opening without blocking
        // keeps a pipe with no reader from holding up the run meanwhile.
        struct stat named {};
        if (stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
            reason = S_ISDIR(named.st_mode) ? kAFolder : kNotAFile;
            return false;
        }
        do
            m_fd = open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0) {
            reason = errno == ENXIO ? kNotAFile : Reason(errno);  // ENXIO: a pipe with no reader
            return false;
        }
        struct stat opened {};
        if (fstat(m_fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            reason = kNotAFile;
            close(m_fd);
            m_fd = -1;
            return false;
        }
        m_bEmpty = opened.st_size == 0;
        return true;
    }

    bool Write(std::string_view text, std::string& reason) {
        while (!text.empty()) {
            const ssize_t written = write(m_fd, text.data(), text.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                reason = Reason(written < 0 ? errno : EIO);
                return false;
            }
            text.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    bool Close(std::string& reason) {
        if (m_fd < 0) return true;
        const bool closed = close(m_fd) == 0;
        m_fd = -1;
        if (!closed) reason = Reason(errno);
        return closed;
    }

private:
    int m_fd = -1;
#endif
    bool m_bEmpty = false;
};

// Appends the entries; false with `reason` set when any of them did not reach the log.
bool WriteEntries(const std::string& logPath, const std::string& filePath,
                  const std::vector<std::int64_t>& lines, std::string& reason) {
    CLogFile log;
    if (!log.Open(logPath, reason)) return false;
    std::string text;
    if (log.IsEmpty()) text = kHeader;
    // The log is tab-separated lines: a tab or line end in a name would forge a field or an entry.
    const std::string name = MaskControlCharacters(filePath);
    // Whole entries in each write, and the text in blocks, however many lines a file has.
    constexpr std::size_t kBlockBytes = 64 * 1024;
    for (const std::int64_t line : lines) {
        text += name;
        text += '\t';
        text += std::to_string(line);
        text += "\ta string return without \\\r\n";
        if (text.size() >= kBlockBytes) {
            if (!log.Write(text, reason)) return false;
            text.clear();
        }
    }
    return log.Write(text, reason) && log.Close(reason);
}

}  // namespace

void CStringLog::Append(const std::string& logPath, const std::string& filePath,
                        const std::vector<std::int64_t>& lines) {
    if (lines.empty()) return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_strFailure.empty() && logPath == m_strFailedPath) return;
    std::string reason;
    if (WriteEntries(logPath, filePath, lines, reason)) return;
    m_strFailedPath = logPath;
    m_strFailure = "cannot write the log '" + MaskControlCharacters(logPath) + "': " + reason +
                   "; the run goes on without it";
}

std::string CStringLog::LogFailure() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_strFailure;
}

void AppendStringLogEntry(const std::string& logPath, const std::string& filePath,
                          std::int64_t line) {
    AppendStringLogEntries(logPath, filePath, std::vector<std::int64_t>{line});
}

void AppendStringLogEntries(const std::string& logPath, const std::string& filePath,
                            const std::vector<std::int64_t>& lines) {
    CStringLog log;
    log.Append(logPath, filePath, lines);
}
