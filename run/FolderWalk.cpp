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
#include <windows.h>

#include "engine/NativeFile.h"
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

// The volume and the file index: one folder whatever path or link reached it.
using FolderIdentity = std::pair<std::uint64_t, std::uint64_t>;

// One open folder listing through the wide API, behind the \\?\ prefix so that a folder of any
// depth is listed.
class CFolderListing {
public:
    CFolderListing(const std::string& folder, bool followLinks)
        : m_pattern(ExtendedLengthPath(folder)), m_bFollowLinks(followLinks) {
        if (m_pattern.empty()) return;
        m_folder = m_pattern;
        m_pattern += m_pattern.back() == L'\\' ? L"*" : L"\\*";
        m_find = FindFirstFileExW(m_pattern.c_str(), FindExInfoBasic, &m_data,
                                  FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    }
    ~CFolderListing() {
        if (IsOpen()) FindClose(m_find);
    }
    CFolderListing(const CFolderListing&) = delete;
    CFolderListing& operator=(const CFolderListing&) = delete;

    bool IsOpen() const { return m_find != INVALID_HANDLE_VALUE; }

    bool Identity(FolderIdentity& id) const {
        const HANDLE folder =
            CreateFileW(m_folder.c_str(), FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (folder == INVALID_HANDLE_VALUE) return false;
        BY_HANDLE_FILE_INFORMATION info;
        const bool known = GetFileInformationByHandle(folder, &info) != 0;
        CloseHandle(folder);
        if (known) {
            id = {info.dwVolumeSerialNumber,
                  (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
        }
        return known;
    }

    // The next entry's name as UTF-8, or nullptr at the end (or on a read error, which ends the
    // listing). The first entry came with the opening.
    const char* Next(unsigned char& type) {
        if (m_bStarted && !FindNextFileW(m_find, &m_data)) return nullptr;
        m_bStarted = true;
        const DWORD attributes = m_data.dwFileAttributes;
        type = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? kFolder : kFile;
        // A symbolic link or a junction names another folder; other reparse points (a file
        // kept in the cloud, a deduplicated one) are the folder itself.
        if (type == kFolder && !m_bFollowLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
            IsReparseTagNameSurrogate(m_data.dwReserved0))
            type = kOther;
        m_name = Utf8FromWide(m_data.cFileName);
        return m_name.c_str();
    }

    // The listing tells the kind of every entry, links included; what Windows lists is a
    // folder or a file, and a file that is no file on a disk is refused when it is opened.
    static EntryKind KindOf(unsigned char type, const std::string&, bool) {
        return static_cast<EntryKind>(type);
    }

private:
    static constexpr unsigned char kFolder = static_cast<unsigned char>(EntryKind::kFolder);
    static constexpr unsigned char kFile = static_cast<unsigned char>(EntryKind::kFile);
    static constexpr unsigned char kOther = static_cast<unsigned char>(EntryKind::kOther);

    std::wstring m_folder;
    std::wstring m_pattern;
    HANDLE m_find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW m_data{};
    bool m_bFollowLinks;
    bool m_bStarted = false;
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
