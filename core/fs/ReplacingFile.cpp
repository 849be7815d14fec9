#include "core/fs/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>

#include "core/engine/NativeFile.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Whatever the name's length, the temporary name fits in a folder entry.
constexpr const char* kTemporaryFormat = ".tallix-%08x.tmp";
constexpr int kMaxLinkHops = 40;  // as the kernel's own limit before ELOOP

std::error_code LastError() { return {errno, std::generic_category()}; }

#if defined(_WIN32)
int OpenFile(const fs::path& path, int flags) {
    return _wopen(path.c_str(), flags | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
}
constexpr int kCreateNew = _O_CREAT | _O_EXCL;
constexpr int kTruncate = _O_CREAT | _O_TRUNC;
bool Sync(int fd) { return _commit(fd) == 0; }
int CloseFile(int fd) { return _close(fd); }
long WriteSome(int fd, const char* data, std::size_t size) {
    return _write(fd, data, static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30)));
}
// Windows refuses to replace a read-only file by itself.
bool MayReplace(const fs::path&) { return true; }
#else
int OpenFile(const fs::path& path, int flags) {
    int fd;
    do fd = open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}
constexpr int kCreateNew = O_CREAT | O_EXCL;
constexpr int kTruncate = O_CREAT | O_TRUNC;
// Some file systems do not sync; what reached them is still there.
bool Sync(int fd) { return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP; }
int CloseFile(int fd) { return close(fd); }
long WriteSome(int fd, const char* data, std::size_t size) { return write(fd, data, size); }
// A file the user may not write is not replaced behind their back by a rename, which needs
// only the folder's rights.
bool MayReplace(const fs::path& path) { return access(path.c_str(), W_OK) == 0; }
#endif

// The file that a chain of symbolic links leads to, existing or not; the path itself when it
// is no link.
fs::path FollowLinks(fs::path path, std::error_code& error) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ignored;
        if (!fs::is_symlink(fs::symlink_status(path, ignored))) return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error) return {};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

#if !defined(_WIN32)
// The temporary file being written, for RemoveUnfinished; one save at a time is enough.
std::atomic<const char*> g_unfinished{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);
#endif

void MarkUnfinished(const fs::path& temporary) {
#if !defined(_WIN32)
    const char* none = nullptr;
    g_unfinished.compare_exchange_strong(none, temporary.c_str());
#else
    (void)temporary;
#endif
}

void UnmarkUnfinished(const fs::path& temporary) {
#if !defined(_WIN32)
    const char* mine = temporary.c_str();
    g_unfinished.compare_exchange_strong(mine, nullptr);
#else
    (void)temporary;
#endif
}

}  // namespace

void CReplacingFile::RemoveUnfinished() noexcept {
#if !defined(_WIN32)
    if (const char* temporary = g_unfinished.exchange(nullptr)) unlink(temporary);
#endif
}

CReplacingFile::CReplacingFile(const std::string& target) { Open(OpenablePath(target)); }

CReplacingFile::~CReplacingFile() { Discard(); }

void CReplacingFile::Open(const fs::path& target) {
    std::error_code ignored;
    const fs::file_status status = fs::status(target, ignored);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        // Opened by its own name, so that the system follows the links, /dev/stdout's too.
        m_fd = OpenFile(target, kTruncate);
        if (m_fd < 0) m_error = LastError();
        return;
    }
    m_target = FollowLinks(target, m_error);
    if (m_error) return;
    if (exists && !MayReplace(m_target)) {
        m_error = LastError();
        return;
    }
    if (OpenTemporaryBeside(m_target)) {
        // The new file keeps the rights of the one it replaces.
        if (exists) fs::permissions(m_temporary, status.permissions(), ignored);
        return;
    }
    if (exists && (m_error == std::errc::permission_denied ||
                   m_error == std::errc::operation_not_permitted)) {
        m_fd = OpenFile(m_target, kTruncate);
        if (m_fd >= 0) m_error.clear();
    }
}

bool CReplacingFile::OpenTemporaryBeside(const fs::path& target) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, kTemporaryFormat, static_cast<unsigned>(random()));
        const fs::path temporary = target.parent_path() / name;
        m_fd = OpenFile(temporary, kCreateNew);  // never takes over a file of that name
        if (m_fd >= 0) {
            m_temporary = temporary;
            MarkUnfinished(m_temporary);
            return true;
        }
        if (errno != EEXIST) break;
    }
    m_error = LastError();
    return false;
}

bool CReplacingFile::Write(std::string_view bytes) {
    if (m_fd < 0) return false;
    while (!bytes.empty()) {
        const long written = WriteSome(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            m_error = written < 0 ? LastError() : std::make_error_code(std::errc::io_error);
            Discard();
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool CReplacingFile::Commit() {
    if (m_fd < 0) return false;
    // A file renamed before its bytes are on the disk could replace the old one with nothing
    // after a crash.
    const bool synced = m_temporary.empty() || Sync(m_fd);
    if (!synced) m_error = LastError();
    const bool closed = CloseFile(m_fd) == 0;
    if (synced && !closed) m_error = LastError();
    m_fd = -1;
    if (!synced || !closed) {
        Discard();
        return false;
    }
    if (m_temporary.empty()) return true;
    m_error = RenameNativeFile(m_temporary, m_target);
    if (m_error) {
        Discard();
        return false;
    }
    // Only now: removing the temporary name after the rename touches nothing.
    UnmarkUnfinished(m_temporary);
    m_temporary.clear();
    return true;
}

void CReplacingFile::Discard() {
    if (m_fd >= 0) {
        CloseFile(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        UnmarkUnfinished(m_temporary);
        std::error_code ignored;
        fs::remove(m_temporary, ignored);
        m_temporary.clear();
    }
}
