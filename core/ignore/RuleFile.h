// Reading the files the ignore rules come from: an ignore file in a folder of the walk (by the
// open folder where there is one), an exclude file or a configuration file by its path.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class CNativeFolder;

// A rule or configuration file that exists but could not be read, or was not valid: passed
// over, and told once, by its path and why.
struct CIgnoreProblem {
    std::string path;
    std::string reason;
};
using IgnoreProblemSink = std::function<void(const CIgnoreProblem&)>;

// "cannot read ignore file PATH: REASON", the line a front end shows for a problem.
std::string DescribeIgnoreProblem(const CIgnoreProblem& problem);

enum class RuleFileRead { kRead, kAbsent, kFailed };

// The most bytes read of one rule file, as git reads no larger one.
constexpr std::size_t kRuleFileLimit = 100u * 1024 * 1024;

// Reads the file named name in a folder: within open where it is given (POSIX), else by the
// folder's path. noFollow refuses a symbolic link, as git refuses a .gitignore that is one.
// kAbsent where there is no such file (or a folder of that name, which git passes over too);
// kFailed with a reason where one exists that cannot be read.
RuleFileRead ReadRuleFileIn(const CNativeFolder* open, const std::string& folderPath,
                            const char* name, bool noFollow, std::string& text,
                            std::string& reason);

// The same for a file named by its whole path.
RuleFileRead ReadRuleFile(const std::string& path, bool noFollow, std::string& text,
                          std::string& reason);

// The path of name inside folder, joined by one separator.
std::string PathInFolder(const std::string& folder, std::string_view name);

// Whether the folder holds an entry named .git, without reading it: the cheap question asked
// of every folder, before the rarer look at what it is.
bool HasGitEntryIn(const CNativeFolder* open, const std::string& folderPath);
