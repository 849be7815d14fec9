#include "core/fs/HeldFolders.h"

#include <algorithm>
#include <utility>

#include "core/fs/Paths.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

CWalkedFolder::~CWalkedFolder() {
    std::shared_ptr<const CWalkedFolder> above = std::move(parent);
    while (above && above.use_count() == 1) {
        // The last holder: take its parent over before it goes, so that it frees no chain.
        std::shared_ptr<const CWalkedFolder> next =
            std::move(const_cast<CWalkedFolder&>(*above).parent);
        above = std::move(next);
    }
}

namespace {

#ifndef _WIN32
// The folder opened again in parent (the start folder by its path, as the walk opened it), if it
// is still the folder the walk listed; none otherwise.
std::unique_ptr<CNativeFolder> OpenAgain(int parent, const CWalkedFolder& folder,
                                         bool followLinks) {
    if (!folder.knownIdentity) return nullptr;
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    // Not following links, the walk entered no folder through one, nor does this.
    if (parent != AT_FDCWD && !followLinks) flags |= O_NOFOLLOW;
    int fd;
    do {
        fd = openat(parent, folder.name.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    auto open = std::make_unique<CNativeFolder>(fd);
    struct stat st;
    if (fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != folder.device ||
        static_cast<std::uint64_t>(st.st_ino) != folder.inode)
        return nullptr;
    return open;
}
#endif

}  // namespace

void CHeldFolders::Enter(const CWalkedFolder& folder) {
    m_chain.clear();
    for (const CWalkedFolder* f = &folder; f; f = f->parent.get()) m_chain.push_back(f);
    std::reverse(m_chain.begin(), m_chain.end());
    // A folder has one chain above it: where it is held, all those above it are too.
    std::size_t same = std::min(m_levels.size(), m_chain.size());
    while (same > 0 && !Holds(same - 1, *m_chain[same - 1])) --same;
    m_levels.resize(same);
    m_path.resize(same == 0 ? 0 : m_levels.back().pathEnd);
    for (std::size_t depth = same; depth < m_chain.size(); ++depth) Push(*m_chain[depth]);
}

const CNativeFolder* CHeldFolders::Handle() const {
#ifndef _WIN32
    if (!m_levels.empty()) return m_levels.back().open.get();
#endif
    return nullptr;
}

bool CHeldFolders::Holds(std::size_t depth, const CWalkedFolder& folder) const {
    const CLevel& level = m_levels[depth];
#ifndef _WIN32
    // A folder that could not be opened again is tried again the next time it is entered.
    if (m_bOwnHandles && !level.open) return false;
#endif
    return level.known && folder.knownIdentity && level.device == folder.device &&
           level.inode == folder.inode;
}

void CHeldFolders::Push(const CWalkedFolder& folder) {
    m_path += folder.name;
    if (m_path.empty() || !IsPathSeparator(m_path.back())) m_path += kPathSeparator;
    CLevel& level = m_levels.emplace_back();
    level.pathEnd = m_path.size();
    level.known = folder.knownIdentity;
    level.device = folder.device;
    level.inode = folder.inode;
#ifndef _WIN32
    if (m_bOwnHandles) {
        const std::size_t depth = m_levels.size() - 1;
        if (depth == 0) {
            level.open = OpenAgain(AT_FDCWD, folder, m_bFollowLinks);
        } else if (const CNativeFolder* above = m_levels[depth - 1].open.get()) {
            level.open = OpenAgain(above->Fd(), folder, m_bFollowLinks);
        }
    }
#else
    (void)m_bOwnHandles;
    (void)m_bFollowLinks;
#endif
}
