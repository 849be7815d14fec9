#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Records.h"
#include "core/run/KnownExtensions.h"
#include "core/run/RunRequest.h"

// The command line of tallix-cli: what to count, how, and where the report goes.

struct CliOptions {
    std::string pattern = DefaultPattern();
    std::string folder;
    bool includeSubfolders = true;
    bool followLinks = false;                       // enter links to folders too
    std::string skipFolders = kDefaultSkipFolders;  // names of folders not entered
    MixedLineMethod method = kDefaultMixedLineMethod;
    std::optional<std::string> logPath;   // unset: the default log path
    std::optional<std::string> savePath;  // unset: the text report goes to standard output
    int jobs = 0;                         // counting threads; 0: one per processor
    bool summary = false;                 // the summary by type after the report
    std::optional<int> byFolderDepth;     // set: the table by folder, this many levels deep
    bool showHelp = false;
    bool showVersion = false;
};

enum class Option {
    Pattern,
    NoSubfolders,
    FollowLinks,
    SkipFolders,
    Method,
    Log,
    Save,
    Summary,
    ByFolder,
    Jobs,
    Help,
    Version
};

// One option as the parser reads it and as --help, the manual page and the shell completion
// describe it (cli/Help.h says how they follow from this table).
struct OptionInfo {
    std::string_view name;       // "--pattern"
    std::string_view shortName;  // "-h", or empty
    Option option;
    std::string_view argument;  // the value's name in the help ("TEXT"); empty: takes no value
    std::string help;           // one paragraph; --help wraps it, the manual page fills it
    std::string verbatim = {};  // a line shown as it stands below the help, or empty
    bool optionalArgument = false;  // the value may be left out ("--by-folder [DEPTH]")
};

// In the order --help lists them.
const std::vector<OptionInfo>& OptionTable();

struct ParseResult {
    CliOptions options;
    std::string error;  // empty when the command line is valid
};

// Accepts "--name value" and "--name=value"; "--" ends the options. An optional value is the
// next argument only when that is a number.
ParseResult ParseOptions(const std::vector<std::string>& args);
