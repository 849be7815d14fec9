#include "run/FolderWalk.h"

#include <cstdint>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "run/Pattern.h"

#if defined(__unix__) || defined(__APPLE__)
#define TALLIX_POSIX_WALK 1
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
#else
constexpr char kSeparator = '/';
bool IsSeparator(char c) { return c == '/'; }
#endif

// Only regular files, and links to them, are files to count; a pipe, device or socket is passed
// over unopened.
enum class EntryKind { kFolder, kFile, kOther };

#ifdef TALLIX_POSIX_WALK

using FolderIdentity = std::pair<std::uint64_t, std::uint64_t>;

// One open folder listing. The identity is the folder's device and inode, taken from the open
// folder itself so that a link to a folder has the identity of its target.
EntryKind KindOfMode(mode_t mode) {
    return S_ISDIR(mode)   ? EntryKind::kFolder
           : S_ISREG(mode) ? EntryKind::kFile
                           : EntryKind::kOther;
}

class CFolderListing {
public:
    CFolderListing(const std::string& folder, bool) : m_dir(opendir(folder.c_str())) {}
    ~CFolderListing() {
        if (m_dir) closedir(m_dir);
    }
    CFolderListing(const CFolderListing&) = delete;
    CFolderListing& operator=(const CFolderListing&) = delete;

    bool IsOpen() const { return m_dir != nullptr; }

    bool Identity(FolderIdentity& id) const {
        struct stat st;
        if (fstat(dirfd(m_dir), &st) != 0) return false;
        id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        return true;
    }

    // The next entry's name, or nullptr at the end (or on a read error, which ends the listing).
    const char* Next(unsigned char& type) {
        const dirent* entry = readdir(m_dir);
        if (!entry) return nullptr;
        type = entry->d_type;
        return entry->d_name;
    }

    // Most file systems tell the kind in the listing itself; only links and file systems that
    // do not cost a stat.
    static EntryKind KindOf(unsigned char type, const std::string& fullPath, bool followLinks) {
        struct stat st;
        switch (type) {
            case DT_DIR:
                return EntryKind::kFolder;
            case DT_REG:
                return EntryKind::kFile;
            case DT_LNK:
                break;
            case DT_UNKNOWN:
                if (lstat(fullPath.c_str(), &st) != 0) return EntryKind::kFile;
                if (!S_ISLNK(st.st_mode)) return KindOfMode(st.st_mode);
                break;
            default:
                return EntryKind::kOther;
        }
        // A link that leads nowhere is listed like a file; it counts as one that cannot be opened.
        if (stat(fullPath.c_str(), &st) != 0) return EntryKind::kFile;
        if (S_ISDIR(st.st_mode) && !followLinks) return EntryKind::kOther;
        return KindOfMode(st.st_mode);
    }

private:
    DIR* m_dir;
};

#else

namespace fs = std::filesystem;
using FolderIdentity = fs::path;

// The portable listing: the identity is the canonical path, which resolves links.
class CFolderListing {
public:
    CFolderListing(const std::string& folder, bool followLinks)
        : m_folder(std::u8string(folder.begin(), folder.end())),
          m_it(m_folder, m_error),
          m_bFollowLinks(followLinks) {}

    bool IsOpen() const { return !m_error; }

    bool Identity(fs::path& id) const {
        std::error_code error;
        id = fs::canonical(m_folder, error);
        return !error;
    }

    const char* Next(unsigned char& type) {
        if (m_started) m_it.increment(m_error);
        m_started = true;
        if (m_error || m_it == fs::directory_iterator()) return nullptr;
        std::error_code error;
        const fs::file_status status = m_it->status(error);
        type = error || fs::is_regular_file(status) ? kFile
               : fs::is_directory(status)           ? kFolder
                                                    : kOther;
        if (type == kFolder && !m_bFollowLinks && m_it->is_symlink(error)) type = kOther;
        const auto name = m_it->path().filename().u8string();
        m_name.assign(name.begin(), name.end());
        return m_name.c_str();
    }

    static EntryKind KindOf(unsigned char type, const std::string&, bool) {
        return static_cast<EntryKind>(type);
    }

private:
    static constexpr unsigned char kFolder = static_cast<unsigned char>(EntryKind::kFolder);
    static constexpr unsigned char kFile = static_cast<unsigned char>(EntryKind::kFile);
    static constexpr unsigned char kOther = static_cast<unsigned char>(EntryKind::kOther);

    fs::path m_folder;
    std::error_code m_error;
    fs::directory_iterator m_it;
    bool m_bFollowLinks;
    bool m_started = false;
    std::string m_name;
};

#endif

class CWalk {
public:
    CWalk(ICountHost& host, const std::function<void(const std::string&)>& onFile)
        : m_host(host),
          m_idle(host.IdleFlag()),
          m_onFile(onFile),
          m_bFollowLinks(host.FollowLinks()) {}

    void Run() {
        std::string folder = m_host.Folder();
        for (;;) {
            ListFolder(folder);
            if (m_pending.empty()) return;
            folder = std::move(m_pending.back());
            m_pending.pop_back();
            if (m_idle.load() != 0) return;
        }
    }

private:
    void ListFolder(const std::string& folder) {
        CFolderListing listing(folder, m_bFollowLinks);
        if (!listing.IsOpen() || !FirstVisit(listing)) return;

        std::string path = JoinPath(folder, std::string());
        const std::size_t base = path.size();
        unsigned char type = 0;
        for (;;) {
            if (m_idle.load() != 0) return;
            const char* name = listing.Next(type);
            if (!name) return;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            path.resize(base);
            path += name;
            switch (CFolderListing::KindOf(type, path, m_bFollowLinks)) {
                case EntryKind::kFolder:
                    if (m_host.IncludeSubfolders()) m_pending.push_back(path);
                    break;
                case EntryKind::kFile:
                    if (MatchesAnyPattern(m_host.Pattern(), path)) m_onFile(path);
                    break;
                case EntryKind::kOther:
                    break;
            }
        }
    }

    bool FirstVisit(const CFolderListing& listing) {
        FolderIdentity id;
        return !listing.Identity(id) || m_visited.insert(std::move(id)).second;
    }

    ICountHost& m_host;
    std::atomic<std::int32_t>& m_idle;
    const std::function<void(const std::string&)>& m_onFile;
    const bool m_bFollowLinks;
    std::vector<std::string> m_pending;  // the stack of folders still to list; its top is back()
    std::set<FolderIdentity> m_visited;
};

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path = folder;
    if (path.empty() || !IsSeparator(path.back())) path += kSeparator;
    path += name;
    return path;
}

void WalkMatchingFiles(ICountHost& host, const std::function<void(const std::string&)>& onFile) {
    CWalk(host, onFile).Run();
}
