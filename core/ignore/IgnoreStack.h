// The ignore rules of a folder walk, as git applies them, plus .ignore files: a frame per folder
// entered, each over the frame of the folder above, so that the walk reads each folder's rule
// files once and asks of every entry, with no system call, whether the rules pass it over.
//
// In a git work tree (a .git folder or file at the walked folder or above it) a folder's
// .gitignore rules apply to everything below it, the deeper folder's over the shallower; its
// .ignore rules apply the same way, over the .gitignore of the same folder, and do so outside a
// work tree too. Below all of them come the repository's info/exclude and then the user's
// global excludes file. The last rule that takes an entry decides; "!" takes it back. A folder
// found ignored is not entered, so neither its files nor its own rules count, and no "!" brings
// back a file inside it. A folder below that is a repository of its own starts afresh with its
// own git rules, as git run inside it would; the .ignore files above it still apply.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/ignore/IgnoreRules.h"
#include "core/ignore/RuleFile.h"
#include "core/ignore/WorkTree.h"

class CNativeFolder;
class CIgnoreFrame;

// Which of the names the rules read a folder's listing holds, so that a folder without them
// costs no failing look-up of each. Names compare regardless of case: on a file system that
// ignores case a ".GITIGNORE" is opened as ".gitignore", and a name taken for one only costs a
// look-up that finds nothing.
struct CRuleFileNames {
    bool git = false;  // ".git", a folder or a file
    bool gitignore = false;
    bool ignore = false;

    // Notes the entry named name (bytes, as listed).
    void Note(std::string_view name);
};
using IgnoreFrame = std::shared_ptr<const CIgnoreFrame>;

// The rules of one folder of the walk together with all that apply above it. Immutable, so a
// folder still waiting to be listed can hold its parent's frame while the walk goes elsewhere.
class CIgnoreFrame {
public:
    // Whether the entry named name (bytes, as listed), directly in this frame's folder, is
    // passed over. isFolder: whether the walk would enter it as a folder.
    bool IsIgnored(std::string_view name, bool isFolder) const;

    // The frame of the folder above: going back up is only letting go of this one.
    const IgnoreFrame& Parent() const { return m_parent; }

    bool InWorkTree() const { return m_repo != nullptr; }
    // The folder's path from the top of its work tree (or of the walk, outside one): "" or
    // "a/b/".
    std::string_view PathInTree() const { return std::string_view(m_strPath).substr(m_nTreeStart); }

    // What the constructor needs; made by CIgnoreStack only.
    struct CRepository;
    CIgnoreFrame(IgnoreFrame parent, std::string path, std::size_t treeStart,
                 std::shared_ptr<const CRepository> repo, bool ignoreCase);
    // The last frame of a deep chain releases its parents one by one, not by recursion, so that
    // a tree of any depth fits the walk's stack.
    ~CIgnoreFrame();
    CIgnoreFrame(const CIgnoreFrame&) = delete;
    CIgnoreFrame& operator=(const CIgnoreFrame&) = delete;

private:
    friend class CIgnoreStack;

    bool HasRules() const { return !m_gitignore.Empty() || !m_ignore.Empty(); }

    IgnoreFrame m_parent;
    // The nearest frame above with rules of its own (held by m_parent's chain), so that an entry
    // passes the folders without any at no cost.
    const CIgnoreFrame* m_pRuledAbove = nullptr;
    bool m_bIgnoreCase;
    // The folder's path from the first frame's folder (the top of the work tree the walk began
    // in, or the walk's own folder), and where the path from the top of its own work tree starts
    // in it.
    std::string m_strPath;
    std::size_t m_nTreeStart;
    CIgnoreRules m_gitignore;
    CIgnoreRules m_ignore;
    std::shared_ptr<const CRepository> m_repo;  // none outside a work tree
};

// Makes the frames of one walk. Rule and configuration files that cannot be read are told to
// the sink, once each, and passed over.
class CIgnoreStack {
public:
    explicit CIgnoreStack(IgnoreProblemSink problems,
                          CIgnoreEnvironment env = CIgnoreEnvironment::FromProcess());

    // The frame of the folder a walk starts at: finds its work tree, reads the exclude files
    // and the rule files of every folder from the top of the work tree down to it. The folders
    // on the way are never themselves taken as ignored: the folder was named to be walked.
    IgnoreFrame Start(const std::string& folder) const;

    // The frame of a subfolder the walk enters (one its parent's frame did not ignore): reads
    // its .gitignore and .ignore, within open where the walk has the folder open (POSIX), else
    // by path, its full path, which problems are told by and a repository inside is found at.
    // listed: the rule names the folder's listing holds, where the walk has read it; without it
    // each is looked up.
    IgnoreFrame Push(const IgnoreFrame& parent, std::string_view name, const CNativeFolder* open,
                     const std::string& path, const CRuleFileNames* listed = nullptr) const;

private:
    std::shared_ptr<const CIgnoreFrame::CRepository> LoadRepository(const CWorkTree& tree) const;
    void ReadFolderRules(CIgnoreFrame& frame, const CNativeFolder* open, const std::string& path,
                         const CRuleFileNames* listed = nullptr) const;
    void Tell(const std::string& path, const std::string& reason) const;

    IgnoreProblemSink m_problems;
    CIgnoreEnvironment m_env;
};
