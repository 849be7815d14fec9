// A folder as a folder walk listed it, and the chain of folders above it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A folder as the walk listed it, for threads that open its files on their own, in a file table
// of their own: its name in its parent and the parent's chain up to the start folder, so that it
// can be opened again one name at a time however deep it lies, and its identity, so that what is
// opened again can be told to be the folder listed. It holds no open handle, so that a folder
// still wanted does not keep all those above it open.
struct CWalkedFolder {
    std::shared_ptr<const CWalkedFolder> parent;  // none for a start folder
    std::string name;            // in its parent; a start folder's path as the request gives it
    std::size_t depth = 0;       // 0 for a start folder
    bool knownIdentity = false;  // false where the system told none
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    CWalkedFolder() = default;
    CWalkedFolder(const CWalkedFolder&) = delete;
    CWalkedFolder& operator=(const CWalkedFolder&) = delete;
    ~CWalkedFolder();  // releases a deep chain one folder at a time, not by recursion
};
