// The rules of one ignore file (.gitignore, .ignore, an exclude file), read as git reads them,
// and the question a folder walk asks of them: does a rule take this entry, and which way?
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the last rule matching an entry says of it; kNone where no rule matches, so that the
// rules of the folders above, and then the exclude files, decide.
enum class IgnoreVerdict : std::uint8_t { kNone, kIgnore, kKeep };

// The case rule of git's core.ignoreCase where a repository sets none: on Windows and macOS git
// makes every repository case-insensitive, since their file systems are; elsewhere it is not.
bool DefaultIgnoreCase();

// An entry as the rules of one folder see it: the path from that folder down to the entry's
// folder ("" or "sub/dir/", each name followed by '/'), and the entry's own name.
struct CIgnorePath {
    std::string_view dir;
    std::string_view name;
};

class CIgnoreRules {
public:
    CIgnoreRules() = default;

    // The rules in one ignore file's bytes. ignoreCase compares ASCII letters without regard to
    // case, as git does with core.ignoreCase.
    static CIgnoreRules Parse(std::string_view text, bool ignoreCase);

    bool Empty() const { return m_patterns.empty(); }
    std::size_t Size() const { return m_patterns.size(); }

    // The verdict of the last rule that takes the entry. Costs no allocation for any pattern of
    // up to 256 wildcard steps.
    IgnoreVerdict Match(const CIgnorePath& path, bool isFolder) const;

    // Only the entry's name: for the rules of the entry's own folder.
    IgnoreVerdict Match(std::string_view name, bool isFolder) const {
        return Match(CIgnorePath{{}, name}, isFolder);
    }

private:
    // One step of a wildcard pattern: a byte (or either case of a letter), any byte but '/',
    // a class of bytes, a run of bytes within one folder name ('*'), a run across folders
    // ('**'), or the choice before the '**' of '**/' to take nothing at all, neither it nor
    // its slash.
    enum class Step : std::uint8_t { kByte, kAny, kClass, kStar, kStarStar, kMaySkip };
    struct CStep {
        Step kind;
        unsigned char a;  // kByte: the bytes it takes
        unsigned char b;
        std::uint16_t klass;  // kClass: its place in m_classes
    };
    using ByteSet = std::array<std::uint64_t, 4>;

    enum class Form : std::uint8_t { kLiteral, kSuffix, kWildcard };
    struct CPattern {
        std::string text;  // literal: the whole name or path; suffix: what ends the name
        std::uint32_t firstStep = 0;
        std::uint32_t stepCount = 0;
        std::uint32_t prefix = 0;  // the bytes before the first wildcard, compared first
        Form form = Form::kLiteral;
        bool negative = false;
        bool folderOnly = false;
        bool nameOnly = false;  // no '/' in it: matched against the name alone, at any depth
        // The byte every path it takes ends with, in either case, where there is one: most
        // names are ruled out by it alone.
        bool anyLast = true;
        unsigned char lastA = 0;
        unsigned char lastB = 0;
        // For a wildcard pattern matched against names: the longest run of bytes it must hold
        // as they are, which a search rules most names out by before any stepping.
        std::string needle;
    };

    void SetFilters(CPattern& pattern) const;

    void AddLine(std::string_view line);
    bool Compile(std::string_view body, CPattern& pattern);
    bool CompileClass(const std::string& body, std::size_t& at, std::uint16_t& index);
    bool Matches(const CPattern& pattern, const CIgnorePath& path) const;
    bool RunSteps(const CStep* steps, std::size_t count, const CIgnorePath& path,
                  std::size_t from) const;
    bool SameBytes(std::string_view pattern, std::string_view text) const;

    std::vector<CPattern> m_patterns;
    std::vector<CStep> m_steps;
    std::vector<ByteSet> m_classes;
    bool m_bIgnoreCase = false;
};
