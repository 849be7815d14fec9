// A thread's own way to the folders a walk listed: the chain of folders it last went into, from
// the start folder down, each with its path and, where asked, a handle of its own. The folder
// wanted next is most often the same one, or one below or beside it, so it is opened by one name
// from the nearest folder held, never by a long path: a folder is reached however deep it lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/NativeFile.h"
#include "core/fs/WalkedFolder.h"

class CHeldFolders {
public:
    // With ownHandles, each folder is opened again by this thread (a thread with a file table of
    // its own has none of the walk's handles); followLinks as the walk that listed the folders.
    CHeldFolders(bool ownHandles, bool followLinks)
        : m_bOwnHandles(ownHandles), m_bFollowLinks(followLinks) {}
    CHeldFolders(const CHeldFolders&) = delete;
    CHeldFolders& operator=(const CHeldFolders&) = delete;

    // Makes folder the one at hand: its path, and with own handles its handle.
    void Enter(const CWalkedFolder& folder);

    // The path of the folder at hand with a separator at the end, so that a name completes it.
    const std::string& Prefix() const { return m_path; }

    // The thread's own handle of the folder at hand: none without own handles, nor where the
    // folder could not be opened again as the very folder the walk listed (it was replaced, or
    // one above it, since; or it cannot be opened now).
    const CNativeFolder* Handle() const;

private:
    struct CLevel {
        bool known = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::size_t pathEnd = 0;  // where its path ends in m_path, with the separator
#ifndef _WIN32
        std::unique_ptr<CNativeFolder> open;
#endif
    };

    bool Holds(std::size_t depth, const CWalkedFolder& folder) const;
    void Push(const CWalkedFolder& folder);

    const bool m_bOwnHandles;
    const bool m_bFollowLinks;
    std::vector<CLevel> m_levels;
    std::string m_path;
    std::vector<const CWalkedFolder*> m_chain;  // of the folder being entered, kept for its room
};
