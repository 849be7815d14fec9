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
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(__linux__) && defined(O_TMPFILE)
#define TALLIX_UNNAMED_FILES 1
#endif

namespace fs = std::filesystem;

namespace {

// Whatever the name's length, the temporary name fits in a folder entry.
constexpr const char* kTemporaryFormat = ".tallix-%08x.tmp";
constexpr int kNameAttempts = 16;
constexpr int kMaxLinkHops = 40;  // as the kernel's own limit before ELOOP

std::error_code LastError() { return {errno, std::generic_category()}; }

std::atomic<bool> g_namedTemporaryFiles{false};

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

// The errors of a folder in which no file may be made.
bool IsRefusal(int error) { return error == EACCES || error == EPERM; }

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

fs::path RandomTemporaryBeside(const fs::path& target, std::random_device& random) {
    char name[32];
    std::snprintf(name, sizeof name, kTemporaryFormat, static_cast<unsigned>(random()));
    return target.parent_path() / name;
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

#if defined(TALLIX_UNNAMED_FILES)
fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Gives the unnamed file behind fd the name `path`. Linking by the descriptor itself needs a
// privilege; the descriptor's entry under /proc does not.
bool LinkUnnamed(int fd, const fs::path& path) {
    if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}
#endif

class CReplaceErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "replace"; }
    std::string message(int error) const override {
        return error == static_cast<int>(ReplaceError::kFolderNotWritable)
                   ? "its folder is not writable"
                   : "unknown error";
    }
};

}  // namespace

const std::error_category& ReplaceErrorCategory() noexcept {
    static const CReplaceErrorCategory category;
    return category;
}

std::error_code make_error_code(ReplaceError error) noexcept {
    return {static_cast<int>(error), ReplaceErrorCategory()};
}

void CReplacingFile::RemoveUnfinished() noexcept {
#if !defined(_WIN32)
    if (const char* temporary = g_unfinished.exchange(nullptr)) unlink(temporary);
#endif
}

void CReplacingFile::UseNamedTemporaryFiles(bool named) noexcept {
    g_namedTemporaryFiles.store(named);
}

CReplacingFile::CReplacingFile(const std::string& target) { Open(OpenablePath(target)); }

CReplacingFile::~CReplacingFile() { Discard(); }

std::string CReplacingFile::OpenFailure(const std::string& shownPath) const {
    if (m_error == ReplaceError::kFolderNotWritable)
        return "Cannot replace " + shownPath + ": " + m_error.message();
    return "Cannot create the file " + shownPath + ": " + m_error.message();
}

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
    if (!OpenUnnamedBeside(m_target) && !m_error) OpenTemporaryBeside(m_target);
    if (m_fd < 0) {
        // Writing the old file in place is no way out: a failure part way would lose it.
        if (exists && m_error.category() == std::generic_category() && IsRefusal(m_error.value()))
            m_error = ReplaceError::kFolderNotWritable;
        return;
    }
    // The new file keeps the rights of the one it replaces.
#if defined(_WIN32)
    if (exists) fs::permissions(m_temporary, status.permissions(), ignored);
#else
    if (exists) fchmod(m_fd, static_cast<mode_t>(status.permissions() & fs::perms::mask));
#endif
}

bool CReplacingFile::OpenUnnamedBeside(const fs::path& target) {
#if defined(TALLIX_UNNAMED_FILES)
    if (g_namedTemporaryFiles.load()) return false;
    int fd;
    do fd = open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Kernels without unnamed files take the flag for O_DIRECTORY (EISDIR); some file
        // systems have none (EOPNOTSUPP).
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) m_error = LastError();
        return false;
    }
    // Without /proc an unprivileged process could not name the file once it is whole.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (geteuid() != 0 && access(self.c_str(), F_OK) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    m_bUnnamed = true;
    return true;
#else
    (void)target;
    return false;
#endif
}

bool CReplacingFile::OpenTemporaryBeside(const fs::path& target) {
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path temporary = RandomTemporaryBeside(target, random);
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
    const bool inPlace = m_temporary.empty() && !m_bUnnamed;
    // A file renamed before its bytes are on the disk could replace the old one with nothing
    // after a crash.
    const bool synced = inPlace || Sync(m_fd);
    if (!synced) {
        m_error = LastError();
        Discard();
        return false;
    }
    // The unnamed file is named while it is still open: its descriptor is the way to it.
    if (m_bUnnamed && !NameAndRename()) {
        Discard();
        return false;
    }
    const bool closed = CloseFile(m_fd) == 0;
    m_fd = -1;
    if (!closed) {
        m_error = LastError();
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

bool CReplacingFile::NameAndRename() {
#if defined(TALLIX_UNNAMED_FILES)
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path temporary = RandomTemporaryBeside(m_target, random);
        if (!LinkUnnamed(m_fd, temporary)) {
            if (errno == EEXIST) continue;
            m_error = LastError();
            return false;
        }
        // From here until the rename the file has a name that a signal may have to remove.
        m_temporary = temporary;
        MarkUnfinished(m_temporary);
        m_error = RenameNativeFile(m_temporary, m_target);
        if (m_error) return false;  // Discard removes the name
        UnmarkUnfinished(m_temporary);
        m_temporary.clear();
        m_bUnnamed = false;
        return true;
    }
    m_error = std::make_error_code(std::errc::file_exists);
    return false;
#else
    return false;
#endif
}

void CReplacingFile::Discard() {
    if (m_fd >= 0) {
        CloseFile(m_fd);
        m_fd = -1;
    }
    m_bUnnamed = false;  // closed, it is gone
    if (!m_temporary.empty()) {
        UnmarkUnfinished(m_temporary);
        std::error_code ignored;
        fs::remove(m_temporary, ignored);
        m_temporary.clear();
    }
}
