// What a counting run is asked to count, fixed when it starts, as the window's controls or
// tallix-cli's options give it; the refusals both front ends give before anything is counted,
// and the texts a run ends with.
#pragma once

#include <string>
#include <vector>

#include "core/engine/ExtensionTable.h"
#include "core/engine/Records.h"

struct RunRefusal {
    enum Reason {
        kNone,
        kConfirmName,   // "**" in the pattern or the folder
        kInputPattern,  // an empty pattern
        kInputPath,     // an empty folder
        kCannotList,    // a folder that cannot be listed: counted, it would be an empty run
    };
    Reason reason = kNone;
    std::string text;  // the message, as the window shows it

    explicit operator bool() const { return reason != kNone; }
};

// The folders a run passes over unless told otherwise: those of version control and of
// package managers, whose names are the same everywhere. Build folders are named by each
// project, so none is here.
inline constexpr const char* kDefaultSkipFolders = ".git;.hg;.svn;node_modules";

struct RunRequest {
    std::string pattern;
    std::vector<std::string> folders;  // UTF-8; counted one after the other
    bool includeSubfolders = true;
    // The first values of the two settings that may change during a run (see CLiveSettings).
    MixedLineMethod method = kDefaultMixedLineMethod;
    std::string logPath;
    std::string skipFolders = kDefaultSkipFolders;  // folder names the walk does not enter
    // File-name patterns of files not counted though the pattern takes them ("*.min.js").
    std::string excludeFiles;
    // Pass over what .gitignore files (inside a git work tree), .git/info/exclude, the user's
    // global excludes file and .ignore files leave out.
    bool useIgnoreFiles = true;
    // Links to folders are entered too; by default they are passed over (a link to a file is
    // counted). The window has no such switch.
    bool followLinks = false;
    CountMode mode = CountMode::kLanguages;
    ExtensionTable extensions = MakeExtensionTable();

    // The first refusal of what was typed: "**" anywhere, then the empty pattern, then an empty
    // folder (or none).
    RunRefusal TypedRefusal() const;
    // The same, then whether each folder can be listed: "cannot list 'FOLDER': REASON".
    RunRefusal Refusal() const;
};

// What the status line shows when a run has ended: "Stopped by the user" or "Counting over!".
const char* CompletionText(bool stoppedByUser);
