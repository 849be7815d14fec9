// What chose and counted a run's files, as a saved report records it, so that a later reader
// can tell whether two runs are alike and where each file lay below the folder counted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/engine/Records.h"

struct RunRequest;

struct CountedFolder {
    std::string path;      // as typed: the rows' paths begin with it
    std::string absolute;  // absolute and normalised, so that reports from elsewhere are told apart

    friend bool operator==(const CountedFolder&, const CountedFolder&) = default;
};

struct RunOptions {
    std::string pattern;
    std::string skipFolders;
    std::string excludeFiles;
    bool useIgnoreFiles = true;
    bool followLinks = false;
    bool includeSubfolders = true;
    MixedLineMethod method = kDefaultMixedLineMethod;
    std::vector<CountedFolder> folders;

    friend bool operator==(const RunOptions&, const RunOptions&) = default;
};

// The one spelling of a counted folder that reports and the history tell runs apart by:
// absolute from the working directory, without "." and ".." steps or a separator at its end.
// Links are not resolved, so that a folder is found under the name it was counted by. Without a
// working directory the folder is kept as typed: still a name, if a vaguer one. UTF-8 in and out.
std::string AbsoluteFolder(const std::string& folder);

// The request's options; each folder also as AbsoluteFolder spells it.
RunOptions RunOptionsOf(const RunRequest& request);

struct OptionDifference {
    std::string option;  // as tallix-cli names it: "--pattern"
    std::string first;   // each side's value as text
    std::string second;
};

// A value for a message: a long one (the default pattern) cut to its first characters.
std::string ShortOptionValue(const std::string& value);

// The first option (folders aside) in which the two differ, in the order --help lists them.
std::optional<OptionDifference> FirstOptionDifference(const RunOptions& a, const RunOptions& b);
