#include "core/run/FolderWalk.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/fs/Paths.h"
#include "core/ignore/IgnoreStack.h"
#include "core/run/PatternSet.h"

#if defined(__unix__) || defined(__APPLE__)
#define TALLIX_POSIX_WALK 1
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <list>
#else
#include <windows.h>

#include "core/engine/NativeFile.h"
#endif

namespace {

// Only regular files, and links to them, are files to count; a pipe, device or socket is passed
// over unopened.
enum class EntryKind { kFolder, kFile, kOther };

struct CFolder;

// The folder's device and inode (on Windows its volume and file index), taken from the folder
// itself, so that a folder has one identity whatever path or link reached it.
using FolderIdentity = std::pair<std::uint64_t, std::uint64_t>;

#ifdef TALLIX_POSIX_WALK

// The most folders kept open for their subfolders still to be listed. Far below the usual limit
// of 1024 descriptors, which the files being counted share; a folder closed for want of room is
// opened again from the nearest open folder above it when a subfolder of it is due.
constexpr std::size_t kHeldFolderLimit = 64;

// What the walk keeps of a folder besides its names.
struct CFolderState {
    FolderIdentity id{};
    std::shared_ptr<CNativeFolder> open;  // while it is listed, and while subfolders of it wait
    std::list<CFolder*>::iterator held;   // its place among the held folders, while held
};

#else

struct CFolderState {
    FolderIdentity id{};
};

#endif

// A folder met by the walk. Its chain of parents stays while a subfolder waits, each with its
// name only, so that a folder can be reached again by name from an open folder above it however
// deep it lies, and the memory grows with the depth, not with its square.
struct CFolder {
    std::shared_ptr<CFolder> parent;  // none for the start folder
    std::string name;
    std::string path;    // the full path, which the rows show; dropped once the folder is listed
    int waiting = 0;     // subfolders of it not yet opened
    IgnoreFrame ignore;  // the ignore rules of its entries; none when none are read
    CFolderState state;
    std::shared_ptr<const CWalkedFolder> walked;  // once listed, for a walk that offers names

    CFolder() = default;
    CFolder(const CFolder&) = delete;
    CFolder& operator=(const CFolder&) = delete;
    // The last folder of a deep chain releases its parents one by one, not by recursion.
    ~CFolder() {
        std::shared_ptr<CFolder> above = std::move(parent);
        while (above && above.use_count() == 1) {
            std::shared_ptr<CFolder> next = std::move(above->parent);
            above = std::move(next);
        }
    }
};

#ifdef TALLIX_POSIX_WALK

// A folder is opened relative to an open folder (or, with AT_FDCWD, to the working folder).
int OpenFolderAt(int parent, const char* name, int flags) {
    int fd;
    do {
        fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

EntryKind KindOfMode(mode_t mode) {
    return S_ISDIR(mode)   ? EntryKind::kFolder
           : S_ISREG(mode) ? EntryKind::kFile
                           : EntryKind::kOther;
}

// Opens folders by descriptor, each within its parent, and keeps the descriptors that the
// subfolders still to be listed need, within kHeldFolderLimit.
class CFolderOpener {
public:
    explicit CFolderOpener(bool followLinks) : m_bFollowLinks(followLinks) {}

    // The start folder is entered even when it is a link.
    bool OpenStart(CFolder& start) {
        return Adopt(start, OpenFolderAt(AT_FDCWD, start.path.c_str(), 0));
    }

    // Opens a subfolder in its parent, which is opened again first when it was closed. Not
    // following links, a folder that became a link after it was listed is not entered.
    bool Open(CFolder& folder) {
        CFolder& parent = *folder.parent;
        if (!parent.state.open && !Reopen(parent)) return false;
        return Adopt(folder, OpenFolderAt(parent.state.open->Fd(), folder.name.c_str(),
                                          m_bFollowLinks ? 0 : O_NOFOLLOW));
    }

    // Once listed, a folder stays open while subfolders of it wait; the start folder always.
    void Listed(CFolder& folder) {
        if (!folder.parent) return;
        if (folder.waiting == 0) {
            folder.state.open.reset();
        } else {
            Hold(folder);
        }
    }

    // A subfolder of folder has been opened (or could not be).
    void SubfolderOpened(CFolder& folder) {
        if (--folder.waiting == 0 && folder.parent && folder.state.open) {
            m_held.erase(folder.state.held);
            folder.state.open.reset();
        }
    }

    bool Identity(const CFolder& folder, FolderIdentity& id) const {
        struct stat st;
        if (fstat(folder.state.open->Fd(), &st) != 0) return false;
        id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        return true;
    }

    // Most file systems tell the kind in the listing itself; only links, and the entries of file
    // systems that do not, cost a stat.
    EntryKind KindOf(const CFolder& folder, unsigned char type, const char* name) const {
        struct stat st;
        const int fd = folder.state.open->Fd();
        switch (type) {
            case DT_DIR:
                return EntryKind::kFolder;
            case DT_REG:
                return EntryKind::kFile;
            case DT_LNK:
                break;
            case DT_UNKNOWN:
                if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::kFile;
                if (!S_ISLNK(st.st_mode)) return KindOfMode(st.st_mode);
                break;
            default:
                return EntryKind::kOther;
        }
        // A link that leads nowhere is listed like a file; it counts as one that cannot be opened.
        if (fstatat(fd, name, &st, 0) != 0) return EntryKind::kFile;
        if (S_ISDIR(st.st_mode) && !m_bFollowLinks) return EntryKind::kOther;
        return KindOfMode(st.st_mode);
    }

private:
    static bool Adopt(CFolder& folder, int fd) {
        if (fd < 0) return false;
        folder.state.open = std::make_shared<CNativeFolder>(fd);
        return true;
    }

    // Opens a closed folder again, down from the nearest open folder above it (the start folder
    // is always open), one name at a time, so that no path has to fit PATH_MAX. A folder that is
    // no longer the one listed there before is not entered.
    bool Reopen(CFolder& folder) {
        std::vector<CFolder*> closed;
        for (CFolder* f = &folder; !f->state.open; f = f->parent.get()) closed.push_back(f);
        for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
            CFolder& f = **it;
            FolderIdentity id;
            const bool same = Open(f) && Identity(f, id) && id == f.state.id;
            CFolder& parent = *f.parent;
            if (parent.waiting == 0 && parent.parent) parent.state.open.reset();  // only a way
            if (!same) {
                f.state.open.reset();
                return false;
            }
            if (f.waiting > 0) Hold(f);
        }
        return true;
    }

    // Only a folder with subfolders waiting is held, so a held folder lives on: they hold it.
    // The folders held longest are closed first: the walk needs the newest ones next.
    void Hold(CFolder& folder) {
        folder.state.held = m_held.insert(m_held.end(), &folder);
        if (m_held.size() > kHeldFolderLimit) {
            m_held.front()->state.open.reset();
            m_held.pop_front();
        }
    }

    const bool m_bFollowLinks;
    std::list<CFolder*> m_held;  // folders kept open for their subfolders, oldest first
};

#ifdef __linux__

// One listing of an open folder, read from the folder's own descriptor: opening a file in the
// folder does not use the descriptor's place in the listing, so no second descriptor is needed,
// nor the checks that fdopendir makes of it.
class CFolderListing {
public:
    CFolderListing(const CFolder& folder, bool) : m_nFd(folder.state.open->Fd()) {}
    CFolderListing(const CFolderListing&) = delete;
    CFolderListing& operator=(const CFolderListing&) = delete;

    // A folder opened with O_DIRECTORY can be listed; a failing read ends the listing.
    bool IsOpen() const { return true; }

    // The next entry's name, or nullptr at the end (or on a read error, which ends the listing).
    const char* Next(unsigned char& type) {
        if (m_nNext >= m_nSize) {
            ssize_t got;
            do {
                got = getdents64(m_nFd, m_entries, sizeof(m_entries));
            } while (got < 0 && errno == EINTR);
            if (got <= 0) return nullptr;
            m_nSize = static_cast<std::size_t>(got);
            m_nNext = 0;
        }
        const auto* entry = reinterpret_cast<const dirent64*>(m_entries + m_nNext);
        m_nNext += entry->d_reclen;
        type = entry->d_type;
        return entry->d_name;
    }

private:
    int m_nFd;
    alignas(dirent64) char m_entries[32 * 1024];
    std::size_t m_nNext = 0;
    std::size_t m_nSize = 0;
};

#else

// One listing of an open folder, through a descriptor of its own, so that the folder's own stays
// open for the files still to be counted.
class CFolderListing {
public:
    CFolderListing(const CFolder& folder, bool) {
        const int fd = fcntl(folder.state.open->Fd(), F_DUPFD_CLOEXEC, 0);
        if (fd >= 0 && !(m_dir = fdopendir(fd))) close(fd);
    }
    ~CFolderListing() {
        if (m_dir) closedir(m_dir);
    }
    CFolderListing(const CFolderListing&) = delete;
    CFolderListing& operator=(const CFolderListing&) = delete;

    bool IsOpen() const { return m_dir != nullptr; }

    // The next entry's name, or nullptr at the end (or on a read error, which ends the listing).
    const char* Next(unsigned char& type) {
        const dirent* entry = readdir(m_dir);
        if (!entry) return nullptr;
        type = entry->d_type;
        return entry->d_name;
    }

private:
    DIR* m_dir = nullptr;
};

#endif

std::shared_ptr<const CNativeFolder> OpenFolderOf(const CFolder& folder) {
    return folder.state.open;
}

#else

// Windows: folders are listed, and files opened, by their full paths, through the wide API
// behind the \\?\ prefix, so that a folder of any depth is listed.
class CFolderOpener {
public:
    explicit CFolderOpener(bool) {}

    bool OpenStart(CFolder&) { return true; }
    bool Open(CFolder&) { return true; }
    void Listed(CFolder&) {}
    void SubfolderOpened(CFolder& folder) { --folder.waiting; }

    bool Identity(const CFolder& folder, FolderIdentity& id) const {
        const HANDLE handle =
            CreateFileW(ExtendedLengthPath(folder.path).c_str(), FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return false;
        BY_HANDLE_FILE_INFORMATION info;
        const bool known = GetFileInformationByHandle(handle, &info) != 0;
        CloseHandle(handle);
        if (known) {
            id = {info.dwVolumeSerialNumber,
                  (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
        }
        return known;
    }

    // The listing tells the kind of every entry, links included; what Windows lists is a
    // folder or a file, and a file that is no file on a disk is refused when it is opened.
    EntryKind KindOf(const CFolder&, unsigned char type, const char*) const {
        return static_cast<EntryKind>(type);
    }
};

class CFolderListing {
public:
    CFolderListing(const CFolder& folder, bool followLinks)
        : m_pattern(ExtendedLengthPath(folder.path)), m_bFollowLinks(followLinks) {
        if (m_pattern.empty()) return;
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

    // The next entry's name as UTF-8, or nullptr at the end (or on a read error, which ends the
    // listing). The first entry came with the opening.
    const char* Next(unsigned char& type) {
        if (m_bStarted && !FindNextFileW(m_find, &m_data)) return nullptr;
        m_bStarted = true;
        const DWORD attributes = m_data.dwFileAttributes;
        type = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? kFolder : kFile;
        // A symbolic link or a junction names another folder; other reparse points (a file
        // kept in the cloud, a deduplicated one) are the folder itself. Wine tells no tag for
        // the links of the file system below it, and Windows never lists a tag of 0.
        const DWORD tag = m_data.dwReserved0;
        if (type == kFolder && !m_bFollowLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
            (tag == 0 || IsReparseTagNameSurrogate(tag)))
            type = kOther;
        m_name = Utf8FromWide(m_data.cFileName);
        return m_name.c_str();
    }

private:
    static constexpr unsigned char kFolder = static_cast<unsigned char>(EntryKind::kFolder);
    static constexpr unsigned char kFile = static_cast<unsigned char>(EntryKind::kFile);
    static constexpr unsigned char kOther = static_cast<unsigned char>(EntryKind::kOther);

    std::wstring m_pattern;
    HANDLE m_find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW m_data{};
    bool m_bFollowLinks;
    bool m_bStarted = false;
    std::string m_name;
};

std::shared_ptr<const CNativeFolder> OpenFolderOf(const CFolder&) { return nullptr; }

#endif

// The work tree of a folder is found by going up from it, which a relative path cannot.
std::string AbsolutePath(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(folder), ec);
    return ec ? folder : Utf8FromPath(absolute.lexically_normal());
}

// The walk itself, the same on every system: the stack of folders, the order, the stop.
class CWalk {
public:
    CWalk(const RunRequest& request, const CStopFlag& stop, CRunProblems& problems,
          const FileVisitor* onFile, IWalkVisitor* visitor)
        : m_request(request),
          m_stop(stop),
          m_problems(problems),
          m_onFile(onFile),
          m_visitor(visitor),
          m_pattern(request.pattern),
          m_skipFolders(request.skipFolders),
          m_excludeFiles(request.excludeFiles),
          m_opener(request.followLinks) {
        if (request.useIgnoreFiles) {
            m_ignoreStack.emplace([&problems](const CIgnoreProblem& problem) {
                problems.Add({RunProblem::kIgnoreFile, problem.path, problem.reason});
            });
        }
    }

    // Each start folder in turn; a folder reached from two of them is walked once.
    void Run() {
        for (const std::string& start : m_request.folders) {
            if (m_stop.StopRequested()) return;
            Walk(start);
        }
    }

private:
    void Walk(const std::string& start) {
        auto folder = std::make_shared<CFolder>();
        folder->path = start;
        if (!m_opener.OpenStart(*folder)) return;
        if (m_ignoreStack) folder->ignore = m_ignoreStack->Start(AbsolutePath(start));
        for (;;) {
            ListFolder(folder);
            if (m_visitor) m_visitor->FolderListed();
            std::string().swap(folder->path);
            m_opener.Listed(*folder);
            folder.reset();
            while (!folder) {
                if (m_pending.empty()) return;
                std::shared_ptr<CFolder> next = std::move(m_pending.back());
                m_pending.pop_back();
                if (m_stop.StopRequested()) return;
                errno = 0;
                if (!m_opener.Open(*next)) {
                    TellNotListed(*next, errno);
                } else {
                    folder = next;
                }
                m_opener.SubfolderOpened(*next->parent);
            }
        }
    }

    void ListFolder(const std::shared_ptr<CFolder>& folder) {
        bool knownIdentity = false;
        if (!FirstVisit(*folder, knownIdentity)) return;
        CFolderListing listing(*folder, m_request.followLinks);
        if (!listing.IsOpen()) {
            TellNotListed(*folder, errno);
            return;
        }
        const std::shared_ptr<const CNativeFolder> open = OpenFolderOf(*folder);
        if (m_visitor) {
            auto walked = std::make_shared<CWalkedFolder>();
            if (folder->parent) {
                walked->parent = folder->parent->walked;
                walked->name = folder->name;
                walked->depth = walked->parent->depth + 1;
            } else {
                walked->name = folder->path;
            }
            walked->knownIdentity = knownIdentity;
            walked->device = folder->state.id.first;
            walked->inode = folder->state.id.second;
            folder->walked = std::move(walked);
        }

        std::string path = JoinPath(folder->path, std::string());
        const std::size_t base = path.size();
        unsigned char type = 0;
        // A subfolder's rules come from files in it, which its listing tells of: it is read whole
        // first, so that a folder without them costs no look-up of each. The start folder's
        // rules were read with those above it.
        if (m_ignoreStack && folder->parent) {
            m_names.clear();
            m_entries.clear();
            CRuleFileNames ruleFiles;
            for (;;) {
                if (m_stop.StopRequested()) return;
                const char* name = listing.Next(type);
                if (!name) break;
                if (IsDotOrDotDot(name)) continue;
                ruleFiles.Note(name);
                m_entries.push_back({m_names.size(), type});
                m_names += name;
                m_names += '\0';
            }
            folder->ignore = m_ignoreStack->Push(folder->parent->ignore, folder->name, open.get(),
                                                 folder->path, &ruleFiles);
            for (const auto& [at, listedType] : m_entries) {
                if (m_stop.StopRequested()) return;
                VisitEntry(folder, open, m_names.c_str() + at, listedType, path, base);
            }
            return;
        }
        for (;;) {
            if (m_stop.StopRequested()) return;
            const char* name = listing.Next(type);
            if (!name) return;
            if (IsDotOrDotDot(name)) continue;
            VisitEntry(folder, open, name, type, path, base);
        }
    }

    static bool IsDotOrDotDot(const char* name) {
        return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
    }

    // One entry of the folder being listed; path holds the folder's path up to base.
    void VisitEntry(const std::shared_ptr<CFolder>& folder,
                    const std::shared_ptr<const CNativeFolder>& open, const char* name,
                    unsigned char type, std::string& path, std::size_t base) {
        const EntryKind kind = m_opener.KindOf(*folder, type, name);
        if (kind == EntryKind::kOther) return;
        const std::string_view nameView(name);  // measured once for every test of it
        switch (kind) {
            case EntryKind::kFolder:
                if (m_request.includeSubfolders && !m_skipFolders.Matches(nameView) &&
                    !IgnoredBy(*folder, nameView, true)) {
                    path.resize(base);
                    path += nameView;
                    auto subfolder = std::make_shared<CFolder>();
                    subfolder->parent = folder;
                    subfolder->name = nameView;
                    subfolder->path = path;
                    ++folder->waiting;
                    m_pending.push_back(std::move(subfolder));
                }
                break;
            case EntryKind::kFile:
                // The pattern matches the name alone, so the name is all it is given.
                if (m_pattern.Matches(nameView) && !m_excludeFiles.Matches(nameView) &&
                    !IgnoredBy(*folder, nameView, false)) {
                    if (m_visitor) {
                        m_visitor->File(folder->walked, open, nameView);
                    } else {
                        path.resize(base);
                        path += nameView;
                        (*m_onFile)(path, open);
                    }
                }
                break;
            case EntryKind::kOther:
                break;
        }
    }

    // A folder the walk could not open or list is passed over, and told at the run's end.
    void TellNotListed(const CFolder& folder, int error) {
        m_problems.Add({RunProblem::kFolder, folder.path,
                        error != 0 ? std::strerror(error) : "it cannot be listed"});
    }

    // Whether the rules of its folder pass the entry over. A ".git" entry always goes with
    // the rules: git never lists its own folder, nor the file that points a work tree at it.
    bool IgnoredBy(const CFolder& folder, std::string_view name, bool isFolder) const {
        if (!folder.ignore) return false;
        if (name == ".git") return true;
        return folder.ignore->IsIgnored(name, isFolder);
    }

    bool FirstVisit(CFolder& folder, bool& knownIdentity) {
        knownIdentity = m_opener.Identity(folder, folder.state.id);
        return !knownIdentity || m_visited.insert(folder.state.id).second;
    }

    const RunRequest& m_request;
    const CStopFlag& m_stop;
    CRunProblems& m_problems;
    const FileVisitor* m_onFile;  // one of the two
    IWalkVisitor* m_visitor;
    const CPatternSet m_pattern;
    const CPatternSet m_skipFolders;
    const CPatternSet m_excludeFiles;
    CFolderOpener m_opener;
    std::optional<CIgnoreStack> m_ignoreStack;        // none when ignore files are not read
    std::vector<std::shared_ptr<CFolder>> m_pending;  // folders still to list; the top is back()
    std::set<FolderIdentity> m_visited;
    // The listing of the folder at hand, where it is read whole first: its names, each ended by
    // a NUL, and where each begins with the kind the listing told.
    std::string m_names;
    std::vector<std::pair<std::size_t, unsigned char>> m_entries;
};

}  // namespace

void WalkMatchingFiles(const RunRequest& request, const CStopFlag& stop, CRunProblems& problems,
                       const FileVisitor& onFile) {
    CWalk(request, stop, problems, &onFile, nullptr).Run();
}

void WalkMatchingNames(const RunRequest& request, const CStopFlag& stop, CRunProblems& problems,
                       IWalkVisitor& visitor) {
    CWalk(request, stop, problems, nullptr, &visitor).Run();
}
