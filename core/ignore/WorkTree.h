// Where git's ignore rules come from besides the folders' own files: the work tree a folder is
// in, its repository's exclude file and configuration, and the user's global excludes file.
#pragma once

#include <optional>
#include <string>

#include "core/ignore/GitConfig.h"
#include "core/ignore/RuleFile.h"

// What of the process environment the global rules depend on; tests give their own.
struct CIgnoreEnvironment {
    std::string home;           // HOME (on Windows USERPROFILE where HOME is not set); may be ""
    std::string xdgConfigHome;  // XDG_CONFIG_HOME; "" where not set

    static CIgnoreEnvironment FromProcess();
};

struct CWorkTree {
    std::string root;       // the top folder of the work tree
    std::string gitDir;     // its repository: the .git folder, or the one a .git file names
    std::string commonDir;  // where info/exclude and config are: gitDir but in a linked worktree
};

// The work tree whose top is folder itself: it holds a .git folder that is a repository, or a
// .git file that names one.
std::optional<CWorkTree> WorkTreeAt(const std::string& folder);

// The work tree that holds folder: the nearest folder at or above it with a repository, on the
// same file system as folder, as git searches. Sets inside to folder's path from the top of the
// work tree, each name followed by '/' ("" at the top).
std::optional<CWorkTree> FindWorkTree(const std::string& folder, std::string& inside);

// The git settings that bear on ignore files, from the user's configuration files and the
// repository's, later ones over earlier ones as git reads them. Each file that exists but
// cannot be read or is not valid is told to problems (which may be empty).
CGitIgnoreSettings ReadIgnoreSettings(const CWorkTree& tree, const CIgnoreEnvironment& env,
                                      const IgnoreProblemSink& problems);

// The user's global excludes file: core.excludesFile ("~/" is the home folder, a relative path
// is taken from the top of the work tree), else $XDG_CONFIG_HOME/git/ignore, else
// ~/.config/git/ignore. "" where there is none to read.
std::string GlobalExcludesPath(const CGitIgnoreSettings& settings, const CIgnoreEnvironment& env,
                               const std::string& root);
