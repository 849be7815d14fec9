// The folder walk of a counting run, shared by the single and the parallel worker: which files
// are counted, and in which order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine/NativeFile.h"
#include "core/fs/Paths.h"
#include "core/fs/WalkedFolder.h"
#include "core/run/RunProblems.h"
#include "core/run/RunRequest.h"
#include "core/run/StopFlag.h"

// Called with the full path of each file to count and the open folder that holds it, in which
// the file is to be opened (none where files are opened by their full paths). The folder stays
// open for as long as the callee keeps it.
using FileVisitor = std::function<void(const std::string& fullPath,
                                       const std::shared_ptr<const CNativeFolder>& folder)>;

// Lists each folder of request.folders in turn and, when request.includeSubfolders says so, the
// folders below it but those whose names match request.skipFolders, keeping pending folders on a
// stack: all files of a folder in the order the file system lists them, then its subfolders, the
// last-listed first. Calls onFile with the full path of every file whose name matches
// request.pattern and not request.excludeFiles. The stop flag is polled before every entry and
// after every folder; the walk ends when it is raised.
//
// A link to a folder is entered only when request.followLinks says so. Folders that
// cannot be listed are skipped, and a folder already walked (reached again through a link or a
// mount) is not walked twice. Only regular files and links to them are offered, and links that
// lead nowhere (they count as files that cannot be opened); pipes, devices and sockets are not.
// Each folder is opened within its parent, so that every file is found however long its full
// path is.
void WalkMatchingFiles(const RunRequest& request, const CStopFlag& stop, CRunProblems& problems,
                       const FileVisitor& onFile);

// What a walk that offers names, not full paths, calls.
class IWalkVisitor {
public:
    virtual ~IWalkVisitor() = default;
    // A file to count: its name in folder, and the open folder to open it in (none where files are
    // opened by their full paths), which stays open for as long as the callee keeps it.
    virtual void File(const std::shared_ptr<const CWalkedFolder>& folder,
                      const std::shared_ptr<const CNativeFolder>& open, std::string_view name) = 0;
    // Every file of the folder last offered has been offered (or the walk stops there).
    virtual void FolderListed() = 0;
};

// The walk of WalkMatchingFiles, the same files in the same order, offered by name in their
// folder: the full path of a file is that of its folder's chain, joined.
void WalkMatchingNames(const RunRequest& request, const CStopFlag& stop, CRunProblems& problems,
                       IWalkVisitor& visitor);
