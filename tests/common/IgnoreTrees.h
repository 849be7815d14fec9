// Generated folder trees with generated ignore rules, for holding the ignore rules to git itself:
// what git lists as untracked and not ignored must be what a walk with the rules keeps. Shared
// by the differential test and the fuzz target; the comparison runs git, so it is POSIX only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/ignore/WorkTree.h"

// Where the generator's choices come from: a seeded generator, or the bytes of a fuzz input.
class CChoices {
public:
    virtual ~CChoices() = default;
    // A number below n (n > 0).
    virtual unsigned Pick(unsigned n) = 0;
    bool Percent(unsigned p) { return Pick(100) < p; }
};

class CSeededChoices : public CChoices {
public:
    explicit CSeededChoices(std::uint32_t seed) : m_random(seed) {}
    unsigned Pick(unsigned n) override { return static_cast<unsigned>(m_random() % n); }

private:
    std::mt19937 m_random;
};

// Each choice takes the next byte; once they run out, every choice is 0.
class CByteChoices : public CChoices {
public:
    CByteChoices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    unsigned Pick(unsigned n) override { return m_at < m_size ? m_data[m_at++] % n : 0; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// How the user's global excludes file is found.
enum class GlobalExcludes {
    kNone,
    kXdgDefault,     // $XDG_CONFIG_HOME/git/ignore
    kHomeDefault,    // ~/.config/git/ignore, XDG_CONFIG_HOME not set
    kConfigTilde,    // core.excludesFile = ~/... in ~/.gitconfig
    kXdgConfigPath,  // core.excludesFile = /absolute/... in $XDG_CONFIG_HOME/git/config
};

struct CIgnoreCase {
    std::vector<std::string> folders;                          // relative, "a/b"
    std::vector<std::pair<std::string, std::string>> files;    // relative path, bytes
    std::vector<std::pair<std::string, std::string>> ignores;  // folder ("" or "a/"), .ignore
    std::string infoExclude;
    bool hasInfoExclude = false;
    std::string globalRules;
    GlobalExcludes global = GlobalExcludes::kNone;
    bool ignoreCase = false;
};

// A tree of a few folders and files whose names the rules are likely to meet, with .gitignore
// files (and .ignore files, where withDotIgnore), info/exclude and a global excludes file.
// Patterns that put "**" right after the literal start of a pattern with a slash are left out
// where avoidPrefixStarStar: git before 2.52 matched those wrongly (it dropped the literal part
// before handing the rest to its wildcard matcher, which then took "**" as leading).
CIgnoreCase GenerateIgnoreCase(CChoices& choices, bool withDotIgnore, bool avoidPrefixStarStar);

// The rules' text for a human reading a failure.
std::string DescribeIgnoreCase(const CIgnoreCase& c);

// The files a walk with the ignore rules keeps under root (a work tree or not), as paths from
// root with '/', sorted: the walk that the tests hold the rules to. Each problem told is added
// to problems as the line a front end would show.
std::vector<std::string> ListWithIgnoreRules(const std::string& root, const CIgnoreEnvironment& env,
                                             std::vector<std::string>* problems = nullptr);

#ifndef _WIN32

// Whether the git on this machine is older than 2.52 (see avoidPrefixStarStar). Throws where
// git cannot be run.
bool GitBeforePrefixFix();

struct CIgnoreListings {
    std::vector<std::string> git;     // git ls-files --others --exclude-standard, sorted
    std::vector<std::string> engine;  // the walk with CIgnoreStack, sorted
};

// Writes the case twice under scratch (which must exist and be empty): once as the engine
// reads it, once for git with each .ignore's rules appended to the .gitignore of its folder
// (which is what "over the .gitignore of the same folder" means) and lists both. Throws where
// git fails.
CIgnoreListings ListBothWays(const CIgnoreCase& c, const std::filesystem::path& scratch);

#endif
