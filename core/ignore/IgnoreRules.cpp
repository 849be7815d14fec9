#include "core/ignore/IgnoreRules.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// Git's own ASCII classes, the same whatever the locale: bytes from 0x80 up are in none.
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char Lower(unsigned char c) { return IsUpper(c) ? static_cast<unsigned char>(c + 32) : c; }
unsigned char Upper(unsigned char c) { return IsLower(c) ? static_cast<unsigned char>(c - 32) : c; }

bool IsWildcard(char c) { return c == '*' || c == '?' || c == '[' || c == '\\'; }

std::size_t LiteralLength(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && !IsWildcard(text[n])) ++n;
    return n;
}

// A POSIX class name inside brackets, "[:alpha:]": whether it takes c, or -1 for a name git
// does not know (which makes the whole pattern match nothing).
int InNamedClass(std::string_view name, unsigned char c, bool ignoreCase) {
    const bool alpha = IsUpper(c) || IsLower(c);
    if (name == "alnum") return alpha || IsDigit(c);
    if (name == "alpha") return alpha;
    if (name == "blank") return c == ' ' || c == '\t';
    if (name == "cntrl") return c < 0x20 || c == 0x7f;
    if (name == "digit") return IsDigit(c);
    if (name == "graph") return c > 0x20 && c < 0x7f;
    if (name == "lower") return IsLower(c);
    if (name == "print") return c >= 0x20 && c < 0x7f;
    if (name == "punct") return c > 0x20 && c < 0x7f && !alpha && !IsDigit(c);
    if (name == "space") return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (name == "upper") return IsUpper(c) || (ignoreCase && IsLower(c));
    if (name == "xdigit") return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f');
    return -1;
}

// Whether the bracket expression at p (its '[') takes the text byte t, already folded to lower
// case where case is ignored; -1 where the expression is malformed, so that the pattern matches
// nothing. Sets end to its closing ']'. The reading follows git's byte by byte, quirks and all:
// a ']' or '-' first is a member, a '-' after a range or a named class is a member, and the
// members are compared as written, so that under ignoreCase "[A]" takes no letter at all
// while "[A-Z]" takes both cases.
int InBracket(const char* p, unsigned char t, bool ignoreCase, const char*& end) {
    unsigned char c = static_cast<unsigned char>(*++p);
    if (c == '^') c = '!';
    const bool negated = c == '!';
    if (negated) c = static_cast<unsigned char>(*++p);
    unsigned char previous = 0;
    bool matched = false;
    do {
        if (c == 0) return -1;
        if (c == '\\') {
            c = static_cast<unsigned char>(*++p);
            if (c == 0) return -1;
            if (t == c) matched = true;
        } else if (c == '-' && previous && p[1] && p[1] != ']') {
            c = static_cast<unsigned char>(*++p);
            if (c == '\\') {
                c = static_cast<unsigned char>(*++p);
                if (c == 0) return -1;
            }
            if ((t <= c && t >= previous) ||
                (ignoreCase && IsLower(t) && Upper(t) <= c && Upper(t) >= previous))
                matched = true;
            c = 0;
        } else if (c == '[' && p[1] == ':') {
            const char* name = p += 2;
            while (*p && *p != ']') ++p;
            if (*p == 0) return -1;
            if (p - name < 1 || p[-1] != ':') {
                // No ":]" before the next ']': the '[' is a member like any other.
                p = name - 2;
                c = '[';
                if (t == c) matched = true;
            } else {
                const int in = InNamedClass(
                    std::string_view(name, static_cast<std::size_t>(p - name - 1)), t, ignoreCase);
                if (in < 0) return -1;
                if (in) matched = true;
                c = 0;
            }
        } else if (t == c) {
            matched = true;
        }
        previous = c;
        c = static_cast<unsigned char>(*++p);
    } while (c != ']');
    end = p;
    return matched != negated && t != '/';
}

// The bytes of an entry's path, its folder part and its name read as one text.
class CPathText {
public:
    explicit CPathText(const CIgnorePath& path) : m_dir(path.dir), m_name(path.name) {}
    std::size_t Size() const { return m_dir.size() + m_name.size(); }
    unsigned char At(std::size_t i) const {
        return static_cast<unsigned char>(i < m_dir.size() ? m_dir[i] : m_name[i - m_dir.size()]);
    }

private:
    std::string_view m_dir;
    std::string_view m_name;
};

// Whether the path's bytes, its folder part and its name read as one text, hold run.
bool HoldsRun(const CIgnorePath& path, std::string_view run) {
    if (path.name.find(run) != std::string_view::npos) return true;
    if (path.dir.empty()) return false;
    if (path.dir.find(run) != std::string_view::npos) return true;
    // Across the two: a start of run ending the folder part, the rest starting the name.
    for (std::size_t k = 1; k < run.size(); ++k) {
        if (k <= path.dir.size() && run.size() - k <= path.name.size() &&
            path.dir.substr(path.dir.size() - k) == run.substr(0, k) &&
            path.name.substr(0, run.size() - k) == run.substr(k))
            return true;
    }
    return false;
}

}  // namespace

bool DefaultIgnoreCase() {
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    return false;
#endif
}

CIgnoreRules CIgnoreRules::Parse(std::string_view text, bool ignoreCase) {
    CIgnoreRules rules;
    rules.m_bIgnoreCase = ignoreCase;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        rules.AddLine(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    rules.Index();
    return rules;
}

void CIgnoreRules::AddLine(std::string_view line) {
    if (line.empty() || line[0] == '#') return;
    if (line.back() == '\r') line.remove_suffix(1);
    // Git holds a line as a C string: a NUL byte ends it.
    line = line.substr(0, line.find('\0'));

    // Trailing spaces go, unless escaped; a backslash escapes the byte after it, so "\\ " keeps
    // no space and "\ " keeps one.
    std::size_t keep = line.size();
    std::size_t firstSpace = std::string_view::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ' ') {
            if (firstSpace == std::string_view::npos) firstSpace = i;
            continue;
        }
        if (line[i] == '\\' && ++i == line.size()) {
            firstSpace = std::string_view::npos;  // a lone backslash at the end keeps all
            break;
        }
        firstSpace = std::string_view::npos;
    }
    if (firstSpace != std::string_view::npos) keep = firstSpace;
    line = line.substr(0, keep);

    CPattern pattern;
    if (!line.empty() && line[0] == '!') {
        pattern.negative = true;
        line.remove_prefix(1);
    }
    if (!line.empty() && line.back() == '/') {
        pattern.folderOnly = true;
        line.remove_suffix(1);
    }
    pattern.nameOnly = line.find('/') == std::string_view::npos;
    // A pattern with a slash is anchored to the folder of its file; a leading one says only that.
    if (!pattern.nameOnly && line[0] == '/') line.remove_prefix(1);
    if (line.empty()) return;  // takes no name
    if (!Compile(line, pattern)) return;
    SetFilters(pattern);
    m_patterns.push_back(std::move(pattern));
}

bool CIgnoreRules::Compile(std::string_view body, CPattern& pattern) {
    const std::size_t literal = LiteralLength(body);
    if (literal == body.size()) {
        pattern.form = Form::kLiteral;
        pattern.text = body;
        return true;
    }
    if (pattern.nameOnly && body[0] == '*' && LiteralLength(body.substr(1)) == body.size() - 1) {
        pattern.form = Form::kSuffix;
        pattern.text = body.substr(1);
        return true;
    }

    pattern.form = Form::kWildcard;
    pattern.prefix = static_cast<std::uint32_t>(literal);
    pattern.text = body.substr(0, literal);
    pattern.firstStep = static_cast<std::uint32_t>(m_steps.size());
    const std::string s(body);  // NUL-terminated, as the bracket reading expects
    auto byte = [&](unsigned char c, bool escaped) {
        CStep step{Step::kByte, c, c, 0};
        if (m_bIgnoreCase) {
            // The text is folded to lower case before comparing; a plain letter of the pattern
            // is folded too, an escaped one is not, so an escaped capital takes nothing.
            if (IsUpper(c) && escaped) return false;
            step.a = Lower(c);
            step.b = Upper(c);
        }
        m_steps.push_back(step);
        return true;
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\\') {
            if (i + 1 == s.size() || !byte(static_cast<unsigned char>(s[i + 1]), true)) {
                m_steps.resize(pattern.firstStep);
                return false;
            }
            i += 2;
        } else if (c == '?') {
            m_steps.push_back({Step::kAny, 0, 0, 0});
            ++i;
        } else if (c == '[') {
            std::uint16_t index = 0;
            if (!CompileClass(s, i, index)) {
                m_steps.resize(pattern.firstStep);
                return false;
            }
            m_steps.push_back({Step::kClass, 0, 0, index});
        } else if (c == '*') {
            std::size_t j = i;
            while (j < s.size() && s[j] == '*') ++j;
            Step kind = Step::kStar;
            // "**" crosses folders only as a whole name: at the start or after '/', and at the
            // end or before '/' (written "\/" too, which skips no folder). Elsewhere it is '*'.
            if (j - i >= 2 && (i == 0 || s[i - 1] == '/') &&
                (j == s.size() || s[j] == '/' ||
                 (s[j] == '\\' && j + 1 < s.size() && s[j + 1] == '/')))
                kind = Step::kStarStar;
            if (kind == Step::kStarStar && j < s.size() && s[j] == '/')
                m_steps.push_back({Step::kMaySkip, 0, 0, 0});
            m_steps.push_back({kind, 0, 0, 0});
            i = j;
        } else {
            byte(c, false);
            ++i;
        }
    }
    pattern.stepCount = static_cast<std::uint32_t>(m_steps.size() - pattern.firstStep);
    return true;
}

bool CIgnoreRules::CompileClass(const std::string& body, std::size_t& at, std::uint16_t& index) {
    ByteSet set{};
    const char* end = nullptr;
    for (int c = 0; c < 256; ++c) {
        const unsigned char raw = static_cast<unsigned char>(c);
        const int in =
            InBracket(body.c_str() + at, m_bIgnoreCase ? Lower(raw) : raw, m_bIgnoreCase, end);
        if (in < 0) return false;
        if (in) set[raw >> 6] |= std::uint64_t{1} << (raw & 63);
    }
    at = static_cast<std::size_t>(end - body.c_str()) + 1;
    for (std::size_t i = 0; i < m_classes.size(); ++i) {
        if (m_classes[i] == set) {
            index = static_cast<std::uint16_t>(i);
            return true;
        }
    }
    if (m_classes.size() > 0xFFFF) return false;
    index = static_cast<std::uint16_t>(m_classes.size());
    m_classes.push_back(set);
    return true;
}

bool CIgnoreRules::SameBytes(std::string_view pattern, std::string_view text) const {
    if (pattern.size() != text.size()) return false;
    if (text.empty()) return true;
    if (!m_bIgnoreCase) return std::memcmp(pattern.data(), text.data(), text.size()) == 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Lower(static_cast<unsigned char>(pattern[i])) !=
            Lower(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

void CIgnoreRules::SetFilters(CPattern& pattern) const {
    if (pattern.form != Form::kWildcard) {
        if (pattern.text.empty()) return;
        const unsigned char c = static_cast<unsigned char>(pattern.text.back());
        pattern.lastA = m_bIgnoreCase ? Lower(c) : c;
        pattern.lastB = m_bIgnoreCase ? Upper(c) : c;
        pattern.anyLast = false;
        return;
    }
    // A last step that takes one byte takes the path's last byte, unless "**/" may skip to the
    // end before it; that path would end in '/', which none does.
    const CStep* steps = m_steps.data() + pattern.firstStep;
    const std::size_t count = pattern.stepCount;
    std::size_t tail = count;
    while (tail > 0 && (steps[tail - 1].kind == Step::kByte || steps[tail - 1].kind == Step::kAny ||
                        steps[tail - 1].kind == Step::kClass))
        --tail;
    // After "**/" that takes nothing, its slash is passed over too.
    if (tail < count && tail >= 2 && steps[tail - 1].kind == Step::kStarStar &&
        steps[tail - 2].kind == Step::kMaySkip)
        ++tail;
    {
        // A run at the start is the prefix, one at the end within the last steps: both are
        // compared anyway. The slash of a "**/" that may take nothing is not always there.
        std::string run;
        for (std::size_t i = 0; i <= count; ++i) {
            const bool skippable = i >= 2 && steps[i - 1].kind == Step::kStarStar &&
                                   steps[i - 2].kind == Step::kMaySkip;
            if (i < count && !skippable && steps[i].kind == Step::kByte &&
                steps[i].a == steps[i].b) {
                run += static_cast<char>(steps[i].a);
                continue;
            }
            const std::size_t start = i - run.size();
            const bool compared = start == 0 || (i == count && start >= tail);
            if (!compared && run.size() > pattern.needle.size()) pattern.needle = run;
            run.clear();
        }
    }
    pattern.tailSteps = static_cast<std::uint32_t>(count - tail);
    bool crosses = false;
    for (std::size_t i = 0; i < count; ++i) {
        switch (steps[i].kind) {
            case Step::kByte:
                if (pattern.nameOnly) pattern.needBytes |= CIgnorePathHashes::ByteBit(steps[i].a);
                [[fallthrough]];
            case Step::kAny:
            case Step::kClass:
                ++pattern.minLength;
                break;
            case Step::kStarStar:
                crosses = true;
                break;
            default:
                break;
        }
        // A "**/" that takes nothing takes no slash either.
        if (i >= 2 && steps[i - 1].kind == Step::kStarStar && steps[i - 2].kind == Step::kMaySkip &&
            steps[i].kind == Step::kByte)
            --pattern.minLength;
    }
    if (!pattern.nameOnly && !crosses) {
        pattern.slashes = 0;
        for (std::size_t i = 0; i < count; ++i)
            if (steps[i].kind == Step::kByte && steps[i].a == '/') ++pattern.slashes;
    }
    if (count == 0 || steps[count - 1].kind != Step::kByte) return;
    if (count >= 3 && steps[count - 3].kind == Step::kMaySkip) return;
    pattern.lastA = steps[count - 1].a;
    pattern.lastB = steps[count - 1].b;
    pattern.anyLast = false;
}

std::uint64_t CIgnorePathHashes::Tail(std::size_t length) {
    if (length <= m_nDone) return m_hashes[length];
    const std::size_t kept = std::min(length, kKept);
    for (; m_nDone < kept; ++m_nDone) m_hashes[m_nDone + 1] = Add(m_hashes[m_nDone], At(m_nDone));
    if (length <= kKept) return m_hashes[length];
    std::uint64_t hash = m_hashes[kKept];
    for (std::size_t i = kKept; i < length; ++i) hash = Add(hash, At(i));
    return hash;
}

void CIgnoreRules::Index() {
    std::vector<std::uint32_t> names;
    std::vector<std::uint32_t> paths;
    std::vector<std::uint32_t> endings;
    for (std::uint32_t i = 0; i < m_patterns.size(); ++i) {
        const CPattern& pattern = m_patterns[i];
        if (pattern.form == Form::kLiteral && pattern.nameOnly) {
            names.push_back(i);
        } else if (pattern.form == Form::kLiteral) {
            paths.push_back(i);
            m_nLongestPath = std::max(m_nLongestPath, pattern.text.size());
        } else if (pattern.form == Form::kSuffix && !pattern.text.empty()) {
            endings.push_back(i);
            const auto length = static_cast<std::uint32_t>(pattern.text.size());
            if (pattern.text[0] == '.') {
                m_nLongestDotEnding = std::max<std::size_t>(m_nLongestDotEnding, length);
            } else if (std::find(m_endingLengths.begin(), m_endingLengths.end(), length) ==
                       m_endingLengths.end()) {
                m_endingLengths.push_back(length);
            }
        }
    }
    for (std::uint32_t i = static_cast<std::uint32_t>(m_patterns.size()); i-- > 0;) {
        const CPattern& pattern = m_patterns[i];
        const bool indexed = pattern.form == Form::kLiteral ||
                             (pattern.form == Form::kSuffix && !pattern.text.empty());
        if (indexed) continue;
        m_restForFolders.push_back(i);
        if (!pattern.folderOnly) m_restForFiles.push_back(i);
    }
    Fill(m_names, names);
    Fill(m_paths, paths);
    Fill(m_endings, endings);
}

void CIgnoreRules::Fill(CTable& table, const std::vector<std::uint32_t>& keys) const {
    if (keys.empty()) return;
    std::size_t size = 4;
    while (size < keys.size() * 2) size *= 2;
    table.slots.assign(size, CSlot{});
    table.mask = size - 1;
    // Texts the same to the rules (regardless of case where they ignore it) share a slot, so
    // that the one slot a look-up finds knows every pattern of that text.
    for (const std::uint32_t key : keys) {
        const CPattern& pattern = m_patterns[key];
        std::uint64_t hash = CIgnorePathHashes::kStart;
        for (auto it = pattern.text.rbegin(); it != pattern.text.rend(); ++it)
            hash = CIgnorePathHashes::Add(hash, static_cast<unsigned char>(*it));
        std::size_t i = CTable::Spread(hash) & table.mask;
        while (table.slots[i].key != kNoKey &&
               !(table.slots[i].hash == hash &&
                 SameBytes(m_patterns[table.slots[i].key].text, pattern.text)))
            i = (i + 1) & table.mask;
        CSlot& slot = table.slots[i];
        if (slot.key == kNoKey) {
            slot.hash = hash;
            slot.key = key;
        }
        // Keys come in order, so each is the highest so far.
        slot.forFolder = static_cast<std::int32_t>(key);
        if (!pattern.folderOnly) slot.forFile = static_cast<std::int32_t>(key);
    }
}

IgnoreVerdict CIgnoreRules::Match(const CIgnorePath& path, bool isFolder) const {
    CIgnorePathHashes hashes(path.dir, path.name);
    return Match(path, isFolder, hashes);
}

IgnoreVerdict CIgnoreRules::Match(const CIgnorePath& path, bool isFolder,
                                  CIgnorePathHashes& hashes) const {
    const std::string_view name = path.name;
    if (name.empty() || m_patterns.empty()) return IgnoreVerdict::kNone;
    std::int32_t best = -1;
    auto note = [&](const CSlot* slot) {
        if (slot) best = std::max(best, isFolder ? slot->forFolder : slot->forFile);
    };
    const std::size_t size = name.size();
    if (!m_names.Empty()) {
        note(m_names.Find(hashes.Tail(size), [&](std::uint32_t key) {
            return SameBytes(m_patterns[key].text, name);
        }));
    }
    const std::size_t whole = path.dir.size() + size;
    if (!m_paths.Empty() && whole <= m_nLongestPath) {
        note(m_paths.Find(hashes.Tail(whole), [&](std::uint32_t key) {
            const std::string_view text(m_patterns[key].text);
            return text.size() == whole && SameBytes(text.substr(0, path.dir.size()), path.dir) &&
                   SameBytes(text.substr(path.dir.size()), name);
        }));
    }
    if (!m_endings.Empty()) {
        auto ending = [&](std::size_t length) {
            note(m_endings.Find(hashes.Tail(length), [&](std::uint32_t key) {
                return SameBytes(m_patterns[key].text, name.substr(size - length));
            }));
        };
        // An ending that starts with '.' starts at one of the name's dots.
        if (m_nLongestDotEnding > 0) {
            for (std::size_t at = size - std::min(size, m_nLongestDotEnding); at < size; ++at)
                if (name[at] == '.') ending(size - at);
        }
        for (const std::uint32_t length : m_endingLengths)
            if (length <= size) ending(length);
    }
    std::int32_t slashes = -1;  // in path.dir, counted where a pattern asks
    for (const std::uint32_t i : isFolder ? m_restForFolders : m_restForFiles) {
        if (static_cast<std::int32_t>(i) <= best) break;
        if (Takes(m_patterns[i], path, hashes, slashes)) {
            best = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (best < 0) return IgnoreVerdict::kNone;
    return m_patterns[static_cast<std::size_t>(best)].negative ? IgnoreVerdict::kKeep
                                                               : IgnoreVerdict::kIgnore;
}

bool CIgnoreRules::Takes(const CPattern& pattern, const CIgnorePath& path,
                         CIgnorePathHashes& hashes, std::int32_t& slashes) const {
    if ((pattern.needBytes & ~hashes.NameBytes()) != 0) return false;
    const unsigned char last = static_cast<unsigned char>(path.name.back());
    if (!pattern.anyLast && pattern.lastA != last && pattern.lastB != last) return false;
    if (pattern.form == Form::kWildcard) {
        const CIgnorePath whole = pattern.nameOnly ? CIgnorePath{{}, path.name} : path;
        const CPathText text(whole);
        const std::size_t size = text.Size();
        if (size < pattern.minLength) return false;
        const CStep* steps = m_steps.data() + pattern.firstStep + pattern.stepCount;
        for (std::size_t k = 1; k <= pattern.tailSteps; ++k) {
            const CStep& step = steps[-static_cast<std::ptrdiff_t>(k)];
            const unsigned char c = text.At(size - k);
            switch (step.kind) {
                case Step::kByte:
                    if (c != step.a && c != step.b) return false;
                    break;
                case Step::kAny:
                    if (c == '/') return false;
                    break;
                case Step::kClass:
                    if (!((m_classes[step.klass][c >> 6] >> (c & 63)) & 1)) return false;
                    break;
                default:
                    break;
            }
        }
        if (pattern.slashes >= 0) {
            if (slashes < 0)
                slashes =
                    static_cast<std::int32_t>(std::count(path.dir.begin(), path.dir.end(), '/'));
            if (slashes != pattern.slashes) return false;
        }
    }
    return Matches(pattern, path);
}

bool CIgnoreRules::Matches(const CPattern& pattern, const CIgnorePath& path) const {
    const CIgnorePath whole = pattern.nameOnly ? CIgnorePath{{}, path.name} : path;
    switch (pattern.form) {
        case Form::kLiteral:
            if (whole.dir.empty()) return SameBytes(pattern.text, whole.name);
            return whole.dir.size() + whole.name.size() == pattern.text.size() &&
                   SameBytes(std::string_view(pattern.text).substr(0, whole.dir.size()),
                             whole.dir) &&
                   SameBytes(std::string_view(pattern.text).substr(whole.dir.size()), whole.name);
        case Form::kSuffix:
            return whole.name.size() >= pattern.text.size() &&
                   SameBytes(pattern.text,
                             whole.name.substr(whole.name.size() - pattern.text.size()));
        case Form::kWildcard:
            break;
    }
    // The bytes before the first wildcard rule most paths out before any stepping.
    const std::size_t prefix = pattern.prefix;
    if (prefix > 0) {
        if (whole.dir.size() + whole.name.size() < prefix) return false;
        const std::size_t inDir = std::min(prefix, whole.dir.size());
        const std::string_view text(pattern.text);
        if (!SameBytes(text.substr(0, inDir), whole.dir.substr(0, inDir)) ||
            !SameBytes(text.substr(inDir), whole.name.substr(0, prefix - inDir)))
            return false;
    }
    if (!pattern.needle.empty() && !HoldsRun(whole, pattern.needle)) return false;
    return RunSteps(m_steps.data() + pattern.firstStep, pattern.stepCount, whole, prefix);
}

// Runs the steps over the path as a set of the places in the pattern the text so far can have
// reached, one byte at a time: time grows with the product of the lengths, never more, whatever
// the stars.
bool CIgnoreRules::RunSteps(const CStep* steps, std::size_t count, const CIgnorePath& path,
                            std::size_t from) const {
    const CPathText text(path);
    const std::size_t words = (count + 1 + 63) / 64;
    std::uint64_t room[8];
    std::vector<std::uint64_t> heap;
    std::uint64_t* now = room;
    std::uint64_t* next = room + 4;
    if (words > 4) {
        heap.assign(words * 2, 0);
        now = heap.data();
        next = heap.data() + words;
    }
    auto has = [](const std::uint64_t* set, std::size_t i) {
        return (set[i >> 6] >> (i & 63)) & 1;
    };
    auto add = [](std::uint64_t* set, std::size_t i) {
        set[i >> 6] |= std::uint64_t{1} << (i & 63);
    };
    // A star may take nothing, and "**/" may take nothing and its slash: the places after them
    // are reached without a byte. Places only lead forward, so one pass reaches them all.
    auto close = [&](std::uint64_t* set) {
        for (std::size_t i = from; i < count; ++i) {
            if (!has(set, i)) continue;
            switch (steps[i].kind) {
                case Step::kMaySkip:
                    add(set, i + 3);
                    [[fallthrough]];
                case Step::kStar:
                case Step::kStarStar:
                    add(set, i + 1);
                    break;
                default:
                    break;
            }
        }
    };

    std::fill(now, now + words, 0);
    add(now, from);
    close(now);
    const std::size_t size = text.Size();
    for (std::size_t at = from; at < size; ++at) {
        const unsigned char c = text.At(at);
        std::fill(next, next + words, 0);
        bool any = false;
        for (std::size_t w = from >> 6; w < words; ++w) {
            for (std::uint64_t bits = now[w]; bits; bits &= bits - 1) {
                const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                if (i >= count) break;
                const CStep& step = steps[i];
                switch (step.kind) {
                    case Step::kByte:
                        if (c == step.a || c == step.b) add(next, i + 1), any = true;
                        break;
                    case Step::kAny:
                        if (c != '/') add(next, i + 1), any = true;
                        break;
                    case Step::kClass:
                        if ((m_classes[step.klass][c >> 6] >> (c & 63)) & 1)
                            add(next, i + 1), any = true;
                        break;
                    case Step::kStar:
                        if (c != '/') add(next, i), any = true;
                        break;
                    case Step::kStarStar:
                        add(next, i), any = true;
                        break;
                    case Step::kMaySkip:
                        break;
                }
            }
        }
        if (!any) return false;
        close(next);
        std::swap(now, next);
    }
    return has(now, count);
}
