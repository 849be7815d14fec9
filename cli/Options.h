#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Records.h"
#include "core/export/RowOrder.h"
#include "core/export/SaveFormat.h"
#include "core/run/KnownExtensions.h"
#include "core/run/RunRequest.h"

// The command line of tallix-cli: what to count, how, and where the report goes.

struct CliOptions {
    std::optional<std::string> pattern;  // unset: every language, or with --classic the classic kinds
    std::vector<std::string> folders;
    bool includeSubfolders = true;
    bool followLinks = false;                       // enter links to folders too
    std::string skipFolders = kDefaultSkipFolders;  // names of folders not entered
    std::string excludeFiles;                       // names of files not counted
    bool useIgnoreFiles = true;                     // .gitignore, .ignore and the excludes
    CountMode mode = CountMode::kLanguages;
    MixedLineMethod method = kDefaultMixedLineMethod;
    std::optional<std::string> logPath;   // unset: the default log path
    std::optional<std::string> savePath;  // the report's file; "-": standard output
    std::optional<SaveFormat> format;     // the report for standard output (text, CSV, JSON)
    bool files = false;                   // a table of the files, not of the types
    std::optional<SortKey> sort;          // unset: counting order, most code first by type
    int jobs = 0;                         // counting threads; 0: one per processor
    bool summary = false;                 // the table by type after the report
    std::optional<int> byFolderDepth;     // set: the table by folder, this many levels deep
    std::optional<std::string> comparePath;  // an earlier run's saved JSON report
    bool compareLast = false;                // with the history's last run of the folder
    bool merge = false;                      // the operands are saved reports to merge
    std::string countingOption;              // the first option given that chooses or counts files
    bool showHelp = false;
    bool showVersion = false;
    bool showLanguages = false;
    // The history of runs: written unless --no-history; the commands that read or prune it.
    bool writeHistory = true;
    std::optional<std::string> historyPath;    // unset: history.sqlite in the user's data folder
    std::optional<std::string> historyFolder;  // --history: print this folder's runs
    std::optional<std::string> forgetFolder;   // --forget: remove this folder's runs
    std::vector<std::int64_t> forgetRuns;      // --forget-run: remove the runs of these numbers
};

enum class Option {
    Pattern,
    Classic,
    NoSubfolders,
    FollowLinks,
    SkipFolders,
    Exclude,
    NoIgnore,
    Method,
    Log,
    Save,
    Summary,
    Format,
    Files,
    Sort,
    ByFolder,
    Jobs,
    Compare,
    CompareLast,
    Merge,
    Languages,
    NoHistory,
    History,
    ForgetRun,
    ForgetHistory,
    HistoryFile,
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

// Whether the report goes to standard output, as "--save -" asks.
inline bool IsStandardOutput(const std::string& savePath) { return savePath == "-"; }

// Accepts "--name value" and "--name=value", "-n value" and "-nvalue"; "--" ends the options,
// and a word after it is a folder even when it begins with '-'.
ParseResult ParseOptions(const std::vector<std::string>& args);
