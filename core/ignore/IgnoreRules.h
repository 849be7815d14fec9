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

// The hashes of an entry's path read from its end, each made once and kept for the rules of
// every folder above it: the entry's path from a folder higher up only adds bytes in front, so
// the hashes of the name, of its endings and of the whole path from each folder are all ends of
// the deepest path.
class CIgnorePathHashes {
public:
    // dir: the entry's folder from the highest folder whose rules are asked (every dir asked of
    // these hashes ends this one).
    CIgnorePathHashes(std::string_view dir, std::string_view name) : m_dir(dir), m_name(name) {
        m_hashes[0] = kStart;
    }

    // The hash of the last length bytes of dir and name, ASCII letters folded to lower case.
    std::uint64_t Tail(std::size_t length);

    // The bytes of the name, each as bit (lower case & 63).
    std::uint64_t NameBytes() {
        if (!m_bNameBytes) {
            for (const char c : m_name) m_nNameBytes |= ByteBit(static_cast<unsigned char>(c));
            m_bNameBytes = true;
        }
        return m_nNameBytes;
    }
    static std::uint64_t ByteBit(unsigned char c) {
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
        return std::uint64_t{1} << (c & 63);
    }

    static constexpr std::uint64_t kStart = 0xcbf29ce484222325ULL;
    static std::uint64_t Add(std::uint64_t hash, unsigned char c) {
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
        return (hash ^ c) * 0x100000001b3ULL;
    }

private:
    static constexpr std::size_t kKept = 64;
    unsigned char At(std::size_t fromEnd) const {
        return static_cast<unsigned char>(
            fromEnd < m_name.size() ? m_name[m_name.size() - 1 - fromEnd]
                                    : m_dir[m_dir.size() - 1 - (fromEnd - m_name.size())]);
    }

    std::string_view m_dir;
    std::string_view m_name;
    std::size_t m_nDone = 0;
    std::uint64_t m_nNameBytes = 0;
    bool m_bNameBytes = false;
    std::uint64_t m_hashes[kKept + 1];  // those up to m_nDone made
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

    // The same, with the hashes of an entry asked of the rules of several folders, so that they
    // are made once for all. path.dir must end the dir the hashes were made for.
    IgnoreVerdict Match(const CIgnorePath& path, bool isFolder, CIgnorePathHashes& hashes) const;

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
        // For a wildcard pattern: the longest run of bytes it must hold as they are, which a
        // search rules most paths out by before any stepping.
        std::string needle;
        // For a wildcard pattern, what any path it takes has, checked in this order before
        // anything costlier: at least minLength bytes; the steps after its last star, which take
        // the path's last bytes one each; for one matched against names, every byte of its
        // single-byte steps (their lower cases, as bits of NameBytes()); for one with no "**",
        // as many slashes as it has, since no wildcard takes a '/'.
        std::uint32_t minLength = 0;
        std::uint32_t tailSteps = 0;
        std::uint64_t needBytes = 0;
        std::int32_t slashes = -1;
    };

    // The patterns that are one text to compare, found by its hash: the highest position of a
    // pattern with that text, for a file (no folder-only pattern) and for a folder.
    struct CSlot {
        std::uint64_t hash = 0;
        std::int32_t forFile = -1;
        std::int32_t forFolder = -1;
        std::uint32_t key = kNoKey;  // a pattern with the text, kNoKey for a free slot
    };
    static constexpr std::uint32_t kNoKey = 0xFFFFFFFF;
    struct CTable {
        std::vector<CSlot> slots;
        std::size_t mask = 0;

        bool Empty() const { return slots.empty(); }
        static std::size_t Spread(std::uint64_t hash) {
            return static_cast<std::size_t>(hash ^ (hash >> 29) ^ (hash >> 47));
        }
        // The slot among those with the hash whose text same() takes, or none.
        template <class Same>
        const CSlot* Find(std::uint64_t hash, const Same& same) const {
            for (std::size_t i = Spread(hash) & mask;; i = (i + 1) & mask) {
                const CSlot& slot = slots[i];
                if (slot.key == kNoKey) return nullptr;
                if (slot.hash == hash && same(slot.key)) return &slot;
            }
        }
    };

    void SetFilters(CPattern& pattern) const;
    void Index();
    void Fill(CTable& table, const std::vector<std::uint32_t>& keys) const;
    bool Takes(const CPattern& pattern, const CIgnorePath& path, CIgnorePathHashes& hashes,
               std::int32_t& slashes) const;

    void AddLine(std::string_view line);
    bool Compile(std::string_view body, CPattern& pattern);
    bool CompileClass(const std::string& body, std::size_t& at, std::uint16_t& index);
    bool Matches(const CPattern& pattern, const CIgnorePath& path) const;
    bool RunSteps(const CStep* steps, std::size_t count, const CIgnorePath& path,
                  std::size_t from) const;
    bool SameBytes(std::string_view pattern, std::string_view text) const;

    std::vector<CPattern> m_patterns;
    // The patterns sorted by kind, each still known by its position, since the last pattern
    // that takes an entry decides: literal names, literal paths from the folder, and "*" and a
    // literal ending, each found by one hash; the rest tried one by one, the last first, once
    // for files (no folder-only ones) and once for folders.
    CTable m_names;
    CTable m_paths;
    std::size_t m_nLongestPath = 0;
    CTable m_endings;
    std::size_t m_nLongestDotEnding = 0;         // of those that start with '.'
    std::vector<std::uint32_t> m_endingLengths;  // the lengths of the others
    std::vector<std::uint32_t> m_restForFiles;
    std::vector<std::uint32_t> m_restForFolders;
    std::vector<CStep> m_steps;
    std::vector<ByteSet> m_classes;
    bool m_bIgnoreCase = false;
};
