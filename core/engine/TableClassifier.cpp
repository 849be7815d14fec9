#include "core/engine/TableClassifier.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/ByteSetSearch.h"
#include "core/engine/LineScan.h"
#include "core/engine/PlainClassifier.h"
#include "core/text/AsciiText.h"

namespace {

bool IsLineSpace(char c) { return c == ' ' || c == '\t'; }

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A dollar quote's tag is a word; PostgreSQL takes letters beyond ASCII into it too.
bool IsTagChar(char c) { return IsIdentifierChar(c) || static_cast<unsigned char>(c) >= 0x80; }
bool IsTagStart(char c) { return IsTagChar(c) && !(c >= '0' && c <= '9'); }

bool IsSeparator(char c) {
    return c == '\0' || IsLineSpace(c) || c == ';' || c == '|' || c == '&' || c == '(' || c == ')';
}

// The bytes that the first byte of a UTF-8 character says it takes.
int Utf8Length(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xf0 && byte < 0xf8) return 4;
    if (byte >= 0xe0) return byte < 0xf0 ? 3 : 1;
    if (byte >= 0xc0) return 2;
    return 1;
}

// The longest repetition of a level character, the longest delimiter of a C++ raw string and the
// longest tag of a dollar quote: each opening and closing stays within the reader's lookahead.
// CMake's own modules open their documentation with #[ and 71 '='.
constexpr int kMaxLevel = 100;
constexpr int kMaxDelimiter = 16;
constexpr int kMaxTag = 32;
// A character literal's closing quote stands at most this far after its opening one.
constexpr int kMaxCharacterLiteral = 12;
constexpr std::size_t kMaxClose = 128;
static_assert(16 + kMaxLevel < kWindowLookahead && kMaxLevel + 16 <= kMaxClose &&
                  kMaxTag + 2 < kWindowLookahead && kMaxDelimiter + 8 < kWindowLookahead,
              "every opening and closing must be seen whole");

// A here-document's word, the blanks before it and after it, its indented close: an opening
// (of 4 bytes at most), its blanks, a quoted word and the blanks and byte after it are seen whole.
constexpr int kMaxHeredocWord = 40;
constexpr int kMaxHeredocBlanks = 8;
constexpr int kMaxHeredocBlanksAfter = 4;
constexpr int kMaxHeredocIndent = 32;
// Documents opened on one line, read one after the other; an opening beyond them opens nothing.
constexpr int kMaxHeredocs = 4;
static_assert(4 + kMaxHeredocBlanks + kMaxHeredocWord + 2 + kMaxHeredocBlanksAfter + 2 <=
                      kWindowLookahead &&
                  kMaxHeredocIndent < kWindowLookbehind,
              "a here-document's opening and closing must be seen whole");

// A byte of a word that a shell takes as a here-document's delimiter without quotes.
bool IsShellWordChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && byte != 0x7f &&
           std::string_view(";&|<>()'\"\\$`=").find(c) == std::string_view::npos;
}

// A byte that ends a value, after which << shifts or appends rather than opening a document.
bool IsValueEnd(char c) {
    return IsIdentifierChar(c) || std::string_view(")]}\"'`").find(c) != std::string_view::npos;
}

enum class CandidateKind : std::uint8_t { kEmbedClose, kEmbedOpen, kBlock, kString, kLine };

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A text to compare with the bytes at a place: one of up to eight bytes at once, as a word.
struct CText {
    std::string_view text;
    bool ignoreCase = false;
    std::uint64_t word = 0;  // its bytes, letters in lower case where case is ignored
    std::uint64_t mask = 0;  // all bits of each of its bytes
    std::uint64_t fold = 0;  // the bit that tells the cases of a letter, where case is ignored

    CText() = default;
    CText(std::string_view t, bool nocase) : text(t), ignoreCase(nocase) {
        if (text.size() > 8) return;
        unsigned char bytes[8] = {}, masks[8] = {}, folds[8] = {};
        for (std::size_t k = 0; k < text.size(); ++k) {
            const bool folded = ignoreCase && IsAsciiLetter(text[k]);
            bytes[k] = static_cast<unsigned char>(folded ? ToLowerAscii(text[k]) : text[k]);
            masks[k] = 0xff;
            folds[k] = folded ? 0x20 : 0;
        }
        std::memcpy(&word, bytes, 8);
        std::memcpy(&mask, masks, 8);
        std::memcpy(&fold, folds, 8);
    }
};

// A text that may begin a comment, a string or an embedding at a place.
struct CCandidate {
    CandidateKind kind;
    std::uint16_t index;  // of its rule, or of the embedding
    std::string_view text;
    bool ignoreCase = false;
    bool beginsWord = false;  // begins with a letter, digit or '_': only where a word begins
    bool plain = false;       // fits wherever its text stands (and a word may begin)
    CText match;
};

// A line of a state that holds none of quiet, and no loudFirst at its start, cannot leave the
// state nor change what it counts, and is counted whole. Each opening or closing needs only one
// of its bytes in quiet, as a line without that byte cannot hold it: the rarest one, so that R"
// makes no line with an R loud, nor the " * " of every line of a comment in C. A judged line is
// scanned for the first bytes of all of them (scanLineFeed).
struct CStateSets {
    CByteSet quiet;
    CByteSet quietLineFeed;  // quiet and the line feed: what the search for a quiet line's end
                             // looks for
    CByteSet loudFirst;
    CByteSet scanLineFeed;
    // Of a block comment or string: its open and its close, when they are fixed.
    CText open;
    CText close;
};

// The rules in force at a place: a language's own, and inside an embedding the language inside
// with the embedding's close.
struct CContext {
    const Language* rules = nullptr;
    const EmbedRule* within = nullptr;
    std::uint16_t embedIndex = 0;        // in the host's embeddings, with within
    std::vector<CCandidate> candidates;  // by first byte, then in the order they are tried
    std::array<std::uint16_t, 257> firstCandidate{};
    CStateSets code;
    CByteSet commentFirst;
    std::vector<CStateSets> blocks;
    std::vector<CStateSets> strings;
    CByteSet lineCommentLineFeed;
    CText withinClose;
    // The strings of code whose quotes the blocks pair up, when any fits.
    bool pairsQuotes = false;
    CQuoteRule quotes;
};

struct CCompiledLanguage {
    CContext host;
    std::vector<CContext> inner;  // one per embedding of the host
    // The rule of a state whose every line is judged.
    CByteSet none;
    CByteSet lineFeed;
    CByteSet all;
};

void AddFirstByte(CByteSet& set, std::string_view text, bool ignoreCase) {
    set.Add(text[0]);
    if (ignoreCase) {
        set.Add(ToLowerAscii(text[0]));
        set.Add(ToUpperAscii(text[0]));
    }
}

// How often a byte occurs in source text, roughly, by the languages' own punctuation: letters
// and digits most, then these from the most to the least usual; any other byte is rarer still.
int Commonness(char c) {
    if (IsIdentifierChar(c)) return 1000;
    constexpr std::string_view kByCommonness = "(),;.=-_>*<\"/:{}[]&'+#!|%\\?@$^~`";
    const std::size_t at = kByCommonness.find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(kByCommonness.size() - at);
}

// Adds to set one of the bytes of text, which every place that holds text holds (under either
// case of a letter when ignoreCase): none when one is there already, or else the rarest.
void AddQuietByte(CByteSet& set, std::string_view text, bool ignoreCase) {
    const auto present = [&](char c) {
        return set.Has(c) &&
               (!ignoreCase || (set.Has(ToLowerAscii(c)) && set.Has(ToUpperAscii(c))));
    };
    char rarest = text[0];
    for (const char c : text) {
        if (present(c)) return;
        if (Commonness(c) < Commonness(rarest)) rarest = c;
    }
    AddFirstByte(set, std::string_view(&rarest, 1), ignoreCase);
}

char StringCloseFirst(const StringRule& rule) {
    switch (rule.kind) {
        case StringKind::kCppRaw:
            return ')';
        case StringKind::kDollar:
            return '$';
        default:
            return rule.close[0];
    }
}

void ChoosePairedQuotes(CContext& context);
void ChooseLeadingByte(CContext& context);
void ChooseSettledMarker(CContext& context);

void BuildContext(CContext& context, const Language& rules, const Language* host,
                  std::uint16_t embedIndex) {
    context.rules = &rules;
    context.within = host ? &host->embeddings[embedIndex] : nullptr;
    context.embedIndex = embedIndex;
    std::vector<CCandidate>& candidates = context.candidates;
    const auto add = [&](CandidateKind kind, std::size_t index, std::string_view text,
                         bool ignoreCase) {
        bool plain = true;
        if (kind == CandidateKind::kLine) {
            const LineCommentRule& rule = rules.lineComments[index];
            constexpr std::uint8_t kPlaced =
                kMarkerFirst | kMarkerColumn1 | kMarkerWord | kMarkerSeparated;
            plain = (rule.flags & kPlaced) == 0 && rule.notAfter.empty() && rule.notBefore.empty();
        } else if (kind == CandidateKind::kBlock) {
            plain = !rules.blockComments[index].column1 && rules.blockComments[index].level == '\0';
        } else if (kind == CandidateKind::kString) {
            plain = rules.strings[index].level == '\0' &&
                    rules.strings[index].kind == StringKind::kQuoted;
        }
        candidates.push_back({kind, static_cast<std::uint16_t>(index), text, ignoreCase,
                              IsIdentifierChar(text[0]), plain, CText(text, ignoreCase)});
    };
    if (const EmbedRule* within = context.within) {
        add(CandidateKind::kEmbedClose, embedIndex, within->close, within->ignoreCase);
    } else {
        for (std::size_t k = 0; k < rules.embeddings.size(); ++k) {
            add(CandidateKind::kEmbedOpen, k, rules.embeddings[k].open,
                rules.embeddings[k].ignoreCase);
        }
    }
    for (std::size_t k = 0; k < rules.blockComments.size(); ++k) {
        add(CandidateKind::kBlock, k, rules.blockComments[k].open, false);
    }
    for (std::size_t k = 0; k < rules.strings.size(); ++k) {
        add(CandidateKind::kString, k, rules.strings[k].open, false);
    }
    for (std::size_t k = 0; k < rules.lineComments.size(); ++k) {
        add(CandidateKind::kLine, k, rules.lineComments[k].marker,
            (rules.lineComments[k].flags & kMarkerWord) != 0);
    }
    // A text that ignores case is found under both cases of its first letter.
    std::vector<std::pair<unsigned char, CCandidate>> byFirst;
    for (const CCandidate& c : candidates) {
        const char first = c.text[0];
        byFirst.emplace_back(static_cast<unsigned char>(first), c);
        if (c.ignoreCase && ToLowerAscii(first) != ToUpperAscii(first)) {
            const char other =
                first == ToLowerAscii(first) ? ToUpperAscii(first) : ToLowerAscii(first);
            byFirst.emplace_back(static_cast<unsigned char>(other), c);
        }
    }
    std::stable_sort(byFirst.begin(), byFirst.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.second.text.size() != b.second.text.size()) {
            return a.second.text.size() > b.second.text.size();
        }
        return a.second.kind < b.second.kind;
    });
    candidates.clear();
    std::size_t next = 0;
    for (int byte = 0; byte < 256; ++byte) {
        context.firstCandidate[byte] = static_cast<std::uint16_t>(next);
        while (next < byFirst.size() && byFirst[next].first == byte) {
            candidates.push_back(byFirst[next].second);
            ++next;
        }
    }
    context.firstCandidate[256] = static_cast<std::uint16_t>(next);

    // The bytes that matter in code. A one-character line comment that nothing else begins with
    // makes a line that begins with it a comment, however it goes on.
    const auto onlyBeginner = [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return context.firstCandidate[byte + 1] - context.firstCandidate[byte] == 1;
    };
    // A text of one byte only (//, #, ") goes first, so that the others take its byte where they
    // hold it, and the quiet set stays small.
    const auto oneByte = [](std::string_view text) {
        return text.find_first_not_of(text[0]) == std::string_view::npos;
    };
    for (const bool seeding : {true, false}) {
        for (const CCandidate& c : candidates) {
            if (oneByte(c.text) != seeding) continue;
            bool firstOnly = false;
            bool commentFirst = false;
            bool hidesNothing = false;
            if (c.kind == CandidateKind::kLine) {
                const LineCommentRule& rule = rules.lineComments[c.index];
                firstOnly = (rule.flags & (kMarkerFirst | kMarkerColumn1)) != 0;
                constexpr std::uint8_t kAtAnyStart = kMarkerFirst | kMarkerSeparated;
                commentFirst = rule.marker.size() == 1 && (rule.flags & ~kAtAnyStart) == 0 &&
                               rule.notBefore.empty() && onlyBeginner(rule.marker[0]);
            } else if (c.kind == CandidateKind::kBlock) {
                firstOnly = rules.blockComments[c.index].column1;
            } else if (c.kind == CandidateKind::kString) {
                // A character literal closes on its line, and what it keeps from being read as an
                // opening makes the line loud by itself.
                hidesNothing = rules.strings[c.index].kind == StringKind::kCharacter;
            }
            if (commentFirst) {
                context.commentFirst.Add(c.text[0]);
                if ((rules.lineComments[c.index].flags & kMarkerFirst) == 0) {
                    context.code.quiet.Add(c.text[0]);
                    context.code.scanLineFeed.Add(c.text[0]);
                }
            } else if (firstOnly) {
                AddFirstByte(context.code.loudFirst, c.text, c.ignoreCase);
            } else {
                if (!hidesNothing) AddQuietByte(context.code.quiet, c.text, c.ignoreCase);
                AddFirstByte(context.code.scanLineFeed, c.text, c.ignoreCase);
            }
        }
    }
    context.code.quietLineFeed.Add(context.code.quiet);
    context.code.quietLineFeed.Add('\n');
    context.code.scanLineFeed.Add('\n');

    const auto addWithin = [&](CByteSet& set, bool always) {
        if (context.within && (always || context.within->anywhere)) {
            AddFirstByte(set, context.within->close, context.within->ignoreCase);
        }
    };
    const auto addQuietWithin = [&](CByteSet& set) {
        if (context.within && context.within->anywhere) {
            AddQuietByte(set, context.within->close, context.within->ignoreCase);
        }
    };
    for (const BlockCommentRule& rule : rules.blockComments) {
        CStateSets sets;
        if (rule.column1) {
            sets.loudFirst.Add(rule.close[0]);
        } else {
            // Every close of a comment with levels holds the bytes of its rule's close.
            AddQuietByte(sets.quiet, rule.close, false);
            sets.scanLineFeed.Add(rule.close[0]);
        }
        if (rule.nests) {
            AddQuietByte(sets.quiet, rule.open, false);
            sets.scanLineFeed.Add(rule.open[0]);
        }
        addQuietWithin(sets.quiet);
        addWithin(sets.scanLineFeed, false);
        sets.quietLineFeed.Add(sets.quiet);
        sets.quietLineFeed.Add('\n');
        sets.scanLineFeed.Add('\n');
        sets.open = CText(rule.open, false);
        sets.close = CText(rule.close, false);
        context.blocks.push_back(sets);
    }
    for (const StringRule& rule : rules.strings) {
        CStateSets sets;
        if (rule.multiline) {
            // An escape matters only before a close, which needs its own byte on the line.
            switch (rule.kind) {
                case StringKind::kCppRaw:
                    AddQuietByte(sets.quiet, ")\"", false);
                    break;
                case StringKind::kDollar:
                    sets.quiet.Add('$');
                    break;
                default:
                    AddQuietByte(sets.quiet, rule.close, false);
                    break;
            }
            addQuietWithin(sets.quiet);
        } else {
            // The line's end may close the string: every line is judged.
            sets.loudFirst.AddAll();
        }
        sets.quietLineFeed.Add(sets.quiet);
        sets.quietLineFeed.Add('\n');
        sets.scanLineFeed.Add(StringCloseFirst(rule));
        if (rule.escape != '\0') sets.scanLineFeed.Add(rule.escape);
        addWithin(sets.scanLineFeed, false);
        sets.scanLineFeed.Add('\n');
        sets.close = CText(rule.close, false);
        context.strings.push_back(sets);
    }
    if (context.within)
        context.withinClose = CText(context.within->close, context.within->ignoreCase);
    ChoosePairedQuotes(context);
    context.lineCommentLineFeed.Add('\n');
    addWithin(context.lineCommentLineFeed, true);
}

// Whether the blocks can pair up the quotes of string rule in code: a string of one quote byte
// that opens and closes it, in a language that no other opening begins with that byte, except
// runs of it (Python's """), whose places are loud; an opening that holds it further on makes
// it loud after the byte before it there (C++'s R"). Fills kind when it can, and adds the quotes
// of character literals to hidden.
bool PairsQuotes(const CContext& context, const StringRule& rule, CQuoteKind& kind,
                 CByteSet& hidden) {
    // Whether a string is documentation depends on its line, which the blocks do not judge.
    const bool documents = rule.doc || !rule.docAfter.empty();
    if (rule.kind != StringKind::kQuoted || rule.level != '\0' || documents ||
        rule.open.size() != 1 || rule.close != rule.open || rule.escape == rule.open[0]) {
        return false;
    }
    const char quote = rule.open[0];
    kind = CQuoteKind();
    kind.quote = quote;
    kind.escape = rule.escape;
    bool self = false;  // the candidate of the rule itself has been met
    for (const CCandidate& c : context.candidates) {
        if (c.kind == CandidateKind::kString) {
            const StringRule& other = context.rules->strings[c.index];
            if (&other == &rule && !std::exchange(self, true)) continue;
            if (other.kind == StringKind::kCharacter) AddFirstByte(hidden, c.text, false);
            // The quote that such a prefix takes opens nothing.
            if (other.kind == StringKind::kNext) kind.before.Add(c.text.back());
        }
        if (c.text.find(quote) == std::string_view::npos) continue;
        if (c.text.find_first_not_of(quote) == std::string_view::npos && c.text.size() > 1) {
            const int run = static_cast<int>(c.text.size());
            if (kind.run == 0 || run < kind.run) kind.run = run;
            continue;
        }
        if (c.text[0] == quote) return false;
        // An opening with level characters holds as many of them as it likes, none too (Rust's
        // r"...", r#"..."#): any of its bytes may stand before the quote.
        char level = '\0';
        if (c.kind == CandidateKind::kString) level = context.rules->strings[c.index].level;
        if (c.kind == CandidateKind::kBlock) level = context.rules->blockComments[c.index].level;
        const bool levelled = level != '\0';
        if (levelled) kind.before.Add(level);
        for (std::size_t k = 1; k < c.text.size(); ++k) {
            if (c.text[k] != quote) continue;
            for (std::size_t b = levelled ? 0 : k - 1; b < k; ++b) {
                if (c.text[b] != quote) AddFirstByte(kind.before, c.text.substr(b), c.ignoreCase);
            }
        }
    }
    return true;
}

// Picks the rule byte of code that is loud only before a second byte of the openings it begins:
// the most usual of those that every opening holding them begins with, compared with case, two
// bytes long or more.
void ChooseLeadingByte(CContext& context) {
    CQuoteRule& quotes = context.quotes;
    int best = -1;
    for (int byte = 1; byte < 128; ++byte) {
        const char b = static_cast<char>(byte);
        if (!context.code.quiet.Has(b) || Commonness(b) <= best) continue;
        if (b == quotes.kinds[0].escape || b == quotes.kinds[1].escape) continue;
        CByteSet followers;
        bool leads = true;
        bool any = false;
        for (const CCandidate& c : context.candidates) {
            const std::size_t at = c.text.find(b);
            if (at == std::string_view::npos && !(c.ignoreCase && IsAsciiLetter(b))) continue;
            if (at != 0 || c.text.size() < 2 || c.ignoreCase) {
                leads = false;
                break;
            }
            followers.Add(c.text[1]);
            any = true;
        }
        if (!leads || !any) continue;
        best = Commonness(b);
        quotes.leading = b;
        quotes.followers = followers;
    }
}

// Picks the strings of code whose quotes the blocks pair up: those of the two most usual quotes
// that fit, whose escapes are no quote of the other.
void ChoosePairedQuotes(CContext& context) {
    if (context.within != nullptr) return;  // its close may stand inside a string
    std::vector<std::pair<int, CQuoteKind>> fitting;
    for (const StringRule& rule : context.rules->strings) {
        CQuoteKind kind;
        CByteSet hidden;
        if (PairsQuotes(context, rule, kind, hidden)) {
            fitting.emplace_back(Commonness(kind.quote), kind);
            context.quotes.hidden.Add(hidden);
        }
    }
    std::stable_sort(fitting.begin(), fitting.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    CQuoteRule& quotes = context.quotes;
    for (const auto& [commonness, kind] : fitting) {
        if (quotes.count == 2) break;
        if (quotes.count == 1) {
            const CQuoteKind& first = quotes.kinds[0];
            if (kind.quote == first.quote || kind.escape == first.quote ||
                first.escape == kind.quote) {
                continue;
            }
        }
        quotes.kinds[quotes.count++] = kind;
    }
    context.pairsQuotes = quotes.count > 0;
    for (const StringRule& rule : context.rules->strings) {
        if (rule.kind == StringKind::kCharacter && rule.escape != '\0') {
            quotes.hiddenEscapes.Add(rule.escape);
        }
    }
    quotes.literalBytes = kMaxCharacterLiteral;
    if (context.pairsQuotes) {
        ChooseLeadingByte(context);
        ChooseSettledMarker(context);
    }
}

// Whether the text of candidate c, one or two bytes long, can be told in a block of code by its
// bytes alone: its first is a rule byte of code that no other text of the language holds, but
// texts that begin with it and go on with another second byte.
bool StandsAlone(const CContext& context, const CCandidate& c) {
    const CQuoteRule& quotes = context.quotes;
    if (c.ignoreCase || c.text.size() > 2) return false;
    const char first = c.text[0];
    if (!context.code.quiet.Has(first) || context.code.loudFirst.Has(first)) return false;
    if (first == quotes.kinds[0].escape || first == quotes.kinds[1].escape) return false;
    for (const CCandidate& other : context.candidates) {
        if (&other == &c) continue;
        const std::string_view text = other.text;
        const bool holds = text.find(first) != std::string_view::npos ||
                           (other.ignoreCase && IsAsciiLetter(first));
        if (!holds) continue;
        // Another that begins with the byte makes the byte loud where it begins, before any
        // place where it holds the byte further on.
        if (c.text.size() != 2 || other.ignoreCase || text.size() < 2 || text[0] != first ||
            text[1] == c.text[1]) {
            return false;
        }
    }
    return true;
}

// Picks the line comment marker and the block comment that the blocks settle lines by: a
// marker without conditions, and a block comment of two bytes each way that does not nest.
void ChooseSettledMarker(CContext& context) {
    CQuoteRule& quotes = context.quotes;
    for (const CCandidate& c : context.candidates) {
        if (c.kind != CandidateKind::kLine || quotes.markerSize != 0) continue;
        const LineCommentRule& rule = context.rules->lineComments[c.index];
        if (rule.flags != 0 || !rule.notAfter.empty() || !rule.notBefore.empty()) continue;
        if (!StandsAlone(context, c)) continue;
        quotes.markerSize = static_cast<int>(c.text.size());
        for (std::size_t k = 0; k < c.text.size(); ++k) quotes.marker[k] = c.text[k];
    }
    for (const CCandidate& c : context.candidates) {
        if (c.kind != CandidateKind::kBlock || quotes.blockSettles) continue;
        const BlockCommentRule& rule = context.rules->blockComments[c.index];
        if (rule.nests || rule.column1 || rule.level != '\0' || rule.open.size() != 2 ||
            rule.close.size() != 2 || !StandsAlone(context, c)) {
            continue;
        }
        quotes.blockSettles = true;
        quotes.blockRule = c.index;
        for (int k = 0; k < 2; ++k) {
            quotes.blockOpen[k] = rule.open[static_cast<std::size_t>(k)];
            quotes.blockClose[k] = rule.close[static_cast<std::size_t>(k)];
        }
    }
}

std::unique_ptr<CCompiledLanguage> Compile(const Language& language) {
    auto compiled = std::make_unique<CCompiledLanguage>();
    BuildContext(compiled->host, language, nullptr, 0);
    compiled->inner.resize(language.embeddings.size());
    for (std::size_t k = 0; k < language.embeddings.size(); ++k) {
        BuildContext(compiled->inner[k], Languages()[language.embeddings[k].inner], &language,
                     static_cast<std::uint16_t>(k));
    }
    compiled->lineFeed.Add('\n');
    compiled->all.AddAll();
    return compiled;
}

const CCompiledLanguage& CompiledLanguage(const Language& language) {
    static const std::vector<std::unique_ptr<CCompiledLanguage>> compiled = [] {
        std::vector<std::unique_ptr<CCompiledLanguage>> all;
        for (const Language& l : Languages()) all.push_back(Compile(l));
        return all;
    }();
    return *compiled[language.index];
}

// Judges the lines of one file as they stream past, carrying the open comment or string, and the
// embedding it is in, from line to line. A line is judged in the order of its characters, but
// only the places where an opening or closing may begin are visited; whether the code between
// them holds anything but white space is looked at only while the line has no code yet.
template <class Path>
class CTableScan : public CLineScan<CTableScan<Path>, typename CSetSearchOf<Path>::Type> {
    using Search = typename CSetSearchOf<Path>::Type;
    using Base = CLineScan<CTableScan<Path>, Search>;
    friend Base;
    using Base::Before;
    using Base::IsLineEnd;
    using Base::m_pEofEnd;
    using Base::m_pLimit;
    using Base::m_search;
    using Base::m_stats;

public:
    CTableScan(const CCompiledLanguage& compiled, MixedLineMethod method, FileStats& stats)
        : Base(stats), m_compiled(compiled), m_context(&compiled.host), m_nMethod(method) {}

    // A documentation string still open at the end of the text was one.
    void Finish() {
        if (m_bDocPending) m_stats.nComment += NonBlankLines() - m_nDocSnapshot;
    }

private:
    enum class Mode : std::uint8_t { kCode, kLineComment, kBlock, kString, kHeredoc };
    // The rule of the "#!" line, which is passed over as a line comment is but counts as code.
    static constexpr std::uint16_t kShebangRule = 0xffff;

    template <class Use>
    auto WithQuietRule(Use use);
    template <class Use, class Loud = CByteSetRef>
    auto UseQuietRule(Use& use, QuietClass kind, Loud loud, const CByteSet& loudFirst,
                      const CByteSet* commentFirst = nullptr);
    const char* StartLine(const char* p);
    const char* JudgeLine(const char* i);
    void ResumeInBlockComment(const CQuoteRule& quotes) {
        m_nRule = static_cast<std::uint16_t>(quotes.blockRule);
        m_nDepth = 1;
        m_pClose = &m_context->blocks[m_nRule].close;
        m_mode = Mode::kBlock;
    }

    const char* ScanCode(const char* i);
    const char* ScanLineComment(const char* i);
    const char* ScanBlock(const char* i);
    const char* ScanString(const char* i);
    const char* ScanHeredoc(const char* i);
    std::size_t ClosesHeredoc(const char* p) const;
    bool FitsHeredoc(const StringRule& rule, const char* i, std::size_t& length);
    const char* TryCandidates(const char* i, bool atFirst);
    bool Fits(const CCandidate& c, const char* i, bool atFirst, std::size_t& length);
    const char* EndLine(const char* e, bool escapedEnd);
    void CountLine();

    // Where the search of the present state stops: at the line's end, the window's limit, or a
    // place to look at (returned, with m_bStop clear).
    const char* Stop(const char* p) {
        m_bStop = true;
        return p;
    }
    const char* StopAtSearchEnd(const char* i, bool escapedEnd = false) {
        if (i >= m_pLimit) {
            if (i == m_pEofEnd) return Stop(EndLine(i, escapedEnd));
            if (m_mode == Mode::kCode) NoteInk(m_pRegion, i);
            return Stop(i);
        }
        return Stop(EndLine(Base::LineEndAtLineFeed(i), escapedEnd));
    }
    const char* Find(const char* i, const CByteSet& set) {
        return m_search.FindIn(i, m_pLimit, set);
    }

    // The bytes from p that may be read: to the end of the text, or past the limit the lookahead.
    std::ptrdiff_t Avail(const char* p) const { return m_pReadEnd - p; }
    // Whether the byte k after p may be read and stands on p's line.
    bool InLine(const char* p, std::ptrdiff_t k) const { return k < Avail(p) && !IsLineEnd(p + k); }
    // Once per window, before the rules look at its bytes.
    void NoteReadEnd() {
        m_pReadEnd = m_pEofEnd ? m_pEofEnd : m_pLimit + std::ptrdiff_t(kWindowLookahead);
    }
    // The texts are short: a loop costs less than a call of memcmp.
    bool Matches(const char* p, std::string_view text, bool ignoreCase = false) const {
        if (Avail(p) < static_cast<std::ptrdiff_t>(text.size())) return false;
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (ignoreCase ? ToLowerAscii(p[k]) != ToLowerAscii(text[k]) : p[k] != text[k]) {
                return false;
            }
        }
        return true;
    }
    // Most texts are compared as one word, where eight bytes may be read.
    bool Matches(const char* p, const CText& text) const {
        if (text.text.size() <= 8 && Avail(p) >= 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            return (((bytes | text.fold) ^ text.word) & text.mask) == 0;
        }
        return Matches(p, text.text, text.ignoreCase);
    }
    bool MatchesClose(const char* p) const { return Matches(p, *m_pClose); }
    std::size_t CloseSize() const { return m_pClose->text.size(); }
    bool ClosesEmbeddingAt(const char* p, bool always) const {
        const EmbedRule* within = m_context->within;
        return within && (always || within->anywhere) && Matches(p, m_context->withinClose);
    }
    // Leaves the embedding whose close is at p; returns the place after it.
    const char* LeaveEmbedding(const char* p) {
        if (m_bDocPending) CloseDocString();
        m_bHasDelimiter = true;
        p += m_context->within->close.size();
        m_context = &m_compiled.host;
        m_mode = Mode::kCode;
        m_pRegion = p;
        return p;
    }
    // The opening of rule at p with its level characters: its length, and the closing it needs.
    template <class Rule>
    bool FitsLevel(const Rule& rule, const char* p, std::size_t& length) {
        const std::string_view head = rule.open.substr(0, rule.open.size() - 1);
        if (!Matches(p, head)) return false;
        const char* q = p + head.size();
        const std::ptrdiff_t avail = Avail(q);
        int count = 0;
        while (count < kMaxLevel && count < avail && q[count] == rule.level) ++count;
        if (rule.open.back() == rule.level) {
            // A run of one character (Janet's ``...``): the run's last one ends the opening.
            if (count == 0) return false;
            --count;
        } else if (count >= avail || q[count] != rule.open.back()) {
            return false;
        }
        length = head.size() + static_cast<std::size_t>(count) + 1;
        SetClose(rule.close.substr(0, 1), std::string(static_cast<std::size_t>(count), rule.level),
                 rule.close.substr(1));
        return true;
    }
    // A close that the opening decides: its parts put together.
    void SetClose(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
        std::size_t n = 0;
        for (const std::string_view part : {a, b, c}) {
            for (const char ch : part) m_close[n++] = ch;
        }
        m_decidedClose = CText({m_close, n}, false);
        m_pClose = &m_decidedClose;
    }
    // Whether what stands before p on its line is one of the rule's documentation words alone,
    // after white space and before it. The lookbehind holds the words of any usual indent.
    bool DocWordBefore(const StringRule& rule, const char* p) const {
        if (rule.docAfter.empty()) return false;
        const std::int64_t before = Base::LineCharsBefore(p);
        if (before > static_cast<std::int64_t>(kWindowLookbehind)) return false;
        const std::string_view line(p - before, static_cast<std::size_t>(before));
        constexpr std::string_view kSpace = " \t\n\v\f\r";
        const std::size_t end = line.find_last_not_of(kSpace);
        if (end == std::string_view::npos || end + 1 == line.size()) return false;
        const std::size_t start = line.find_first_not_of(kSpace);
        const std::string_view word = line.substr(start, end + 1 - start);
        for (std::string_view words = rule.docAfter; !words.empty();) {
            const std::size_t comma = words.find(',');
            if (words.substr(0, comma) == word) return true;
            words = comma == std::string_view::npos ? std::string_view() : words.substr(comma + 1);
        }
        return false;
    }
    const char* CharacterLiteralEnd(const StringRule& rule, const char* i) const;
    const char* PrefixedCharacterEnd(const StringRule& rule, std::string_view prefix,
                                     const char* i) const;
    bool FitsCppRaw(const StringRule& rule, const char* i, std::size_t& length);
    bool FitsDollar(const char* i, std::size_t& length);

    void NoteInk(const char* a, const char* b) {
        if (m_bHasCode) return;
        for (;;) {
            a = m_search.SkipBlanks(a, b);
            if (a >= b) return;
            if (!IsTrimSpace(*a)) break;
            ++a;
        }
        m_bHasCode = true;
    }
    void CloseDocString() {
        m_bDocPending = false;
        m_bDocClosing = true;
        m_nDocLines = NonBlankLines() - m_nDocSnapshot;
    }
    std::int64_t NonBlankLines() const { return m_stats.nTotal - m_stats.nBlank; }

    const CCompiledLanguage& m_compiled;
    const CContext* m_context;
    const MixedLineMethod m_nMethod;
    // Carried from line to line.
    Mode m_mode = Mode::kCode;
    std::uint16_t m_nRule = 0;  // of the open line comment, block comment or string
    std::int64_t m_nDepth = 0;  // of the nested block comments
    char m_close[kMaxClose] = {};
    CText m_decidedClose;
    const CText* m_pClose = &m_decidedClose;  // of the open block comment or string
    bool m_bDocPending = false;               // a documentation string is open
    std::int64_t m_nDocSnapshot = 0;          // the lines that were not blank before it opened
    // Of the line being judged.
    bool m_bHasCode = false;
    bool m_bHasComment = false;
    bool m_bHasDelimiter = false;
    bool m_bDocClosing = false;  // a documentation string closed on this line
    bool m_bTryFirst = false;    // the first character has yet to be tried
    bool m_bColumn1 = false;     // the line has no leading white space
    bool m_bStop = false;
    std::int64_t m_nDocLines = 0;
    const char* m_pRegion = nullptr;   // where the code that has not been looked at begins
    const char* m_pReadEnd = nullptr;  // what Avail counts to
    // The here-documents whose openings have been met, the first the one being read (kHeredoc),
    // the others to follow it; and the one that the last opening to fit would open.
    struct CHeredoc {
        const StringRule* rule = nullptr;
        std::uint8_t size = 0;
        char word[kMaxHeredocWord] = {};
    };
    std::array<CHeredoc, kMaxHeredocs> m_heredocs{};
    int m_nHeredocs = 0;
    CHeredoc m_nextHeredoc;
};

// In code, a line holding none of the bytes that begin something is code; in a block comment, a
// line without the bytes of its close (or of its open, where it nests) is comment; in a string
// that goes on past lines, a line without its close or escape is code, or nothing yet in a
// documentation string. The other states judge every line.
template <class Path>
template <class Use>
auto CTableScan<Path>::WithQuietRule(Use use) {
    const CByteSetRef none{&m_compiled.none, &m_compiled.lineFeed};
    // The first line may be a "#!" line, which is judged.
    if (m_stats.nTotal == 0) return UseQuietRule(use, QuietClass::kCode, none, m_compiled.all);
    switch (m_mode) {
        case Mode::kCode: {
            const CStateSets& sets = m_context->code;
            if constexpr (Search::kBlocks) {
                if (m_context->pairsQuotes) {
                    return UseQuietRule(
                        use, QuietClass::kCode,
                        CQuotedSetRef{&sets.quiet, &sets.quietLineFeed, &m_context->quotes,
                                      m_nMethod != MixedLineMethod::kComment,
                                      m_nMethod != MixedLineMethod::kCode},
                        sets.loudFirst, &m_context->commentFirst);
                }
            }
            return UseQuietRule(use, QuietClass::kCode,
                                CByteSetRef{&sets.quiet, &sets.quietLineFeed}, sets.loudFirst,
                                &m_context->commentFirst);
        }
        case Mode::kBlock: {
            const CStateSets& sets = m_context->blocks[m_nRule];
            return UseQuietRule(use, QuietClass::kComment, {&sets.quiet, &sets.quietLineFeed},
                                sets.loudFirst);
        }
        case Mode::kString: {
            const CStateSets& sets = m_context->strings[m_nRule];
            return UseQuietRule(use, m_bDocPending ? QuietClass::kNeither : QuietClass::kCode,
                                {&sets.quiet, &sets.quietLineFeed}, sets.loudFirst);
        }
        case Mode::kLineComment:
        case Mode::kHeredoc:  // any line may be the closing one
            break;
    }
    return UseQuietRule(use, QuietClass::kComment, none, m_compiled.all);
}

// A set that is empty is passed as the empty set of the compiler's, so that the blocks of most
// states look for the bytes of one set alone.
template <class Path>
template <class Use, class Loud>
auto CTableScan<Path>::UseQuietRule(Use& use, QuietClass kind, Loud loud, const CByteSet& loudFirst,
                                    const CByteSet* commentFirst) {
    const CByteSetRef first{&loudFirst, nullptr};
    if (commentFirst == nullptr || commentFirst->Empty()) {
        if (loudFirst.Empty()) return use(CQuietRule<Loud>(kind, loud));
        return use(CQuietRule<Loud, CByteSetRef>(kind, loud, first));
    }
    const CByteSetRef comment{commentFirst, nullptr};
    if (loudFirst.Empty()) {
        return use(CQuietRule<Loud, CBytes<>, CByteSetRef>(kind, loud, {}, comment));
    }
    return use(CQuietRule<Loud, CByteSetRef, CByteSetRef>(kind, loud, first, comment));
}

template <class Path>
const char* CTableScan<Path>::StartLine(const char* p) {
    NoteReadEnd();
    m_bHasCode = m_bHasComment = m_bHasDelimiter = m_bDocClosing = false;
    m_bColumn1 = Base::Offset(p) == 0 || p[-1] == '\n';
    m_bTryFirst = true;
    // The "#!" line that names a script's interpreter is code, whatever "#" means after it.
    if (m_stats.nTotal == 0 && m_bColumn1 && p[0] == '#' && p + 1 != m_pEofEnd && p[1] == '!') {
        m_bHasCode = true;
        m_mode = Mode::kLineComment;
        m_nRule = kShebangRule;
        return p + 2;
    }
    // The first character is inside what the line began in, unless it closes the embedding.
    switch (m_mode) {
        case Mode::kCode:
            break;
        case Mode::kLineComment:
            if (!ClosesEmbeddingAt(p, true)) m_bHasComment = true;
            break;
        case Mode::kBlock:
            if (!ClosesEmbeddingAt(p, false)) m_bHasComment = true;
            break;
        case Mode::kString:
            if (!m_bDocPending && !ClosesEmbeddingAt(p, false)) m_bHasCode = true;
            break;
        case Mode::kHeredoc:
            break;
    }
    return p;
}

template <class Path>
const char* CTableScan<Path>::JudgeLine(const char* i) {
    NoteReadEnd();
    m_pRegion = i;
    for (;;) {
        switch (m_mode) {
            case Mode::kCode:
                i = ScanCode(i);
                break;
            case Mode::kLineComment:
                i = ScanLineComment(i);
                break;
            case Mode::kBlock:
                i = ScanBlock(i);
                break;
            case Mode::kString:
                i = ScanString(i);
                break;
            case Mode::kHeredoc:
                i = ScanHeredoc(i);
                break;
        }
        if (m_bStop) {
            m_bStop = false;
            return i;
        }
    }
}

template <class Path>
const char* CTableScan<Path>::ScanCode(const char* i) {
    if (m_bTryFirst) {
        m_bTryFirst = false;
        if (const char* after = TryCandidates(i, true)) return after;
        m_bHasCode = true;  // the first character, which begins nothing
        ++i;
    }
    const CByteSet& loud = m_context->code.scanLineFeed;
    for (;;) {
        i = Find(i, loud);
        if (i >= m_pLimit || *i == '\n') return StopAtSearchEnd(i);
        if (const char* after = TryCandidates(i, false)) return after;
        m_bHasCode = true;  // a byte that may begin something but here begins nothing
        ++i;
    }
}

template <class Path>
const char* CTableScan<Path>::ScanLineComment(const char* i) {
    m_bTryFirst = false;
    const CByteSet& loud = m_context->lineCommentLineFeed;
    for (;;) {
        i = Find(i, loud);
        if (i >= m_pLimit || *i == '\n') return StopAtSearchEnd(i);
        if (ClosesEmbeddingAt(i, true)) return LeaveEmbedding(i);
        ++i;
    }
}

template <class Path>
const char* CTableScan<Path>::ScanBlock(const char* i) {
    const BlockCommentRule& rule = m_context->rules->blockComments[m_nRule];
    const bool atFirst = std::exchange(m_bTryFirst, false);
    if (rule.column1) {
        // Its close counts only at the very start of a line.
        if (atFirst && m_bColumn1 && MatchesClose(i)) {
            m_bHasComment = true;
            m_mode = Mode::kCode;
            i += CloseSize();
            m_pRegion = i;
            return i;
        }
    }
    const CByteSet& loud = m_context->blocks[m_nRule].scanLineFeed;
    for (;;) {
        i = Find(i, loud);
        if (i >= m_pLimit || *i == '\n') return StopAtSearchEnd(i);
        if (ClosesEmbeddingAt(i, false)) return LeaveEmbedding(i);
        if (!rule.column1 && MatchesClose(i)) {
            i += CloseSize();
            if (--m_nDepth == 0) {
                m_mode = Mode::kCode;
                m_pRegion = i;
                return i;
            }
            continue;
        }
        if (rule.nests && Matches(i, m_context->blocks[m_nRule].open)) {
            ++m_nDepth;
            i += rule.open.size();
            continue;
        }
        ++i;
    }
}

template <class Path>
const char* CTableScan<Path>::ScanString(const char* i) {
    m_bTryFirst = false;
    const StringRule& rule = m_context->rules->strings[m_nRule];
    const CByteSet& loud = m_context->strings[m_nRule].scanLineFeed;
    for (;;) {
        i = Find(i, loud);
        if (i >= m_pLimit || *i == '\n') return StopAtSearchEnd(i);
        if (ClosesEmbeddingAt(i, false)) return LeaveEmbedding(i);
        if (rule.escape != '\0' && *i == rule.escape) {
            if (IsLineEnd(i + 1)) return Stop(EndLine(i + 1, true));
            i += 2;
            continue;
        }
        if (MatchesClose(i)) {
            if (rule.doubled && Matches(i + CloseSize(), *m_pClose)) {
                i += 2 * CloseSize();
                continue;
            }
            i += CloseSize();
            if (m_bDocPending) CloseDocString();
            m_mode = Mode::kCode;
            m_pRegion = i;
            return i;
        }
        ++i;
    }
}

// Takes the longest opening that fits at i, if any; returns the place after it, or nullptr.
template <class Path>
const char* CTableScan<Path>::TryCandidates(const char* i, bool atFirst) {
    const auto byte = static_cast<unsigned char>(*i);
    const CContext& context = *m_context;
    for (std::uint16_t k = context.firstCandidate[byte]; k < context.firstCandidate[byte + 1];
         ++k) {
        const CCandidate& c = context.candidates[k];
        std::size_t length = c.text.size();
        if (!Fits(c, i, atFirst, length)) continue;
        const char* const after = i + length;
        switch (c.kind) {
            case CandidateKind::kEmbedClose:
                NoteInk(m_pRegion, i);
                return LeaveEmbedding(i);
            case CandidateKind::kEmbedOpen:
                NoteInk(m_pRegion, i);
                m_bHasDelimiter = true;
                m_context = &m_compiled.inner[c.index];
                m_pRegion = after;
                return after;
            case CandidateKind::kLine:
                NoteInk(m_pRegion, i);
                m_bHasComment = true;
                m_nRule = c.index;
                m_mode = Mode::kLineComment;
                return after;
            case CandidateKind::kBlock:
                NoteInk(m_pRegion, i);
                m_bHasComment = true;
                m_nRule = c.index;
                m_nDepth = 1;
                if (context.rules->blockComments[c.index].level == '\0') {
                    m_pClose = &context.blocks[c.index].close;
                }
                m_mode = Mode::kBlock;
                return after;
            case CandidateKind::kString: {
                const StringRule& rule = context.rules->strings[c.index];
                if (rule.kind == StringKind::kHeredoc) {
                    m_nextHeredoc.rule = &rule;
                    m_heredocs[m_nHeredocs++] = m_nextHeredoc;
                    m_bHasCode = true;
                    m_pRegion = after;
                    return after;
                }
                if (rule.kind == StringKind::kCharacter || rule.kind == StringKind::kNext) {
                    m_bHasCode = true;
                    m_pRegion = after;
                    return after;
                }
                if ((rule.doc && atFirst) || DocWordBefore(rule, i)) {
                    m_bHasCode = false;  // the word before is part of the documentation
                    m_bDocPending = true;
                    m_nDocSnapshot = NonBlankLines();
                } else {
                    m_bHasCode = true;
                }
                if (rule.kind == StringKind::kQuoted && rule.level == '\0') {
                    m_pClose = &context.strings[c.index].close;
                }
                m_nRule = c.index;
                m_mode = Mode::kString;
                return after;
            }
        }
    }
    return nullptr;
}

// Whether the candidate fits at i, with the conditions of its rule; length is its text's, or
// what it takes in all (levels, a delimiter, a tag, a whole character literal).
template <class Path>
bool CTableScan<Path>::Fits(const CCandidate& c, const char* i, bool atFirst, std::size_t& length) {
    if (c.beginsWord && IsIdentifierChar(Before(i, 1))) return false;
    if (c.plain) return Matches(i, c.match);
    const Language& rules = *m_context->rules;
    switch (c.kind) {
        case CandidateKind::kEmbedClose:
        case CandidateKind::kEmbedOpen:
            return Matches(i, c.text, c.ignoreCase);
        case CandidateKind::kLine: {
            if (!Matches(i, c.text, c.ignoreCase)) return false;
            const LineCommentRule& rule = rules.lineComments[c.index];
            const std::uint8_t flags = rule.flags;
            if ((flags & kMarkerFirst) && !atFirst) return false;
            if ((flags & kMarkerColumn1) && !(atFirst && m_bColumn1)) return false;
            if ((flags & kMarkerWord) && Avail(i + length) > 0 && IsIdentifierChar(i[length])) {
                return false;
            }
            if ((flags & kMarkerSeparated) || !rule.notAfter.empty()) {
                const char before = Before(i, 1);
                if ((flags & kMarkerSeparated) && !IsSeparator(before)) return false;
                if (before != '\0' && rule.notAfter.find(before) != std::string_view::npos) {
                    return false;
                }
            }
            return rule.notBefore.empty() || Avail(i + length) <= 0 ||
                   rule.notBefore.find(i[length]) == std::string_view::npos;
        }
        case CandidateKind::kBlock: {
            const BlockCommentRule& rule = rules.blockComments[c.index];
            if (rule.column1 && !(atFirst && m_bColumn1)) return false;
            if (rule.level != '\0') return FitsLevel(rule, i, length);
            return Matches(i, c.text);
        }
        case CandidateKind::kString: {
            const StringRule& rule = rules.strings[c.index];
            if (rule.level != '\0') return FitsLevel(rule, i, length);
            switch (rule.kind) {
                case StringKind::kQuoted:
                    return Matches(i, c.text);
                case StringKind::kCharacter:
                    if (const char* end = CharacterLiteralEnd(rule, i)) {
                        length = static_cast<std::size_t>(end - i);
                        return true;
                    }
                    return false;
                case StringKind::kCppRaw:
                    return Matches(i, c.text) && FitsCppRaw(rule, i, length);
                case StringKind::kDollar:
                    return FitsDollar(i, length);
                case StringKind::kNext:
                    if (!Matches(i, c.text)) return false;
                    length = static_cast<std::size_t>(PrefixedCharacterEnd(rule, c.text, i) - i);
                    return true;
                case StringKind::kHeredoc:
                    return FitsHeredoc(rule, i, length);
            }
        }
    }
    return false;
}

// The end of the character that the prefix at i is written before: the one after it, or an
// escape and the one after that, as far as the line goes.
template <class Path>
const char* CTableScan<Path>::PrefixedCharacterEnd(const StringRule& rule, std::string_view prefix,
                                                   const char* i) const {
    auto n = static_cast<std::ptrdiff_t>(prefix.size());
    if (InLine(i, n)) {
        const bool escaped = rule.escape != '\0' && i[n] == rule.escape;
        ++n;
        if (escaped && InLine(i, n)) ++n;
    }
    return i + n;
}

// The end of the character literal that the quote at i opens, or nullptr when it opens none: a
// character, or an escape and what follows it up to the closing quote a few characters on.
template <class Path>
const char* CTableScan<Path>::CharacterLiteralEnd(const StringRule& rule, const char* i) const {
    const char quote = rule.open[0];
    if (!InLine(i, 1)) return nullptr;
    if (rule.escape != '\0' && i[1] == rule.escape) {
        if (!InLine(i, 2)) return nullptr;
        for (std::ptrdiff_t k = 3; k <= kMaxCharacterLiteral; ++k) {
            if (!InLine(i, k)) return nullptr;
            if (i[k] == quote) return i + k + 1;
        }
        return nullptr;
    }
    if (i[1] == quote) return nullptr;
    const std::ptrdiff_t close = 1 + Utf8Length(i[1]);
    for (std::ptrdiff_t k = 2; k <= close; ++k) {
        if (!InLine(i, k)) return nullptr;
    }
    return i[close] == quote ? i + close + 1 : nullptr;
}

// R"delimiter( with a delimiter of at most 16 characters on the line; its close is
// )delimiter".
template <class Path>
bool CTableScan<Path>::FitsCppRaw(const StringRule& rule, const char* i, std::size_t& length) {
    const char* const from = i + rule.open.size();
    const std::ptrdiff_t avail = Avail(from);
    for (std::ptrdiff_t d = 0; d <= kMaxDelimiter; ++d) {
        if (d >= avail || IsLineEnd(from + d)) return false;
        const char c = from[d];
        if (c == '(') {
            length = rule.open.size() + static_cast<std::size_t>(d) + 1;
            SetClose(")", {from, static_cast<std::size_t>(d)}, "\"");
            return true;
        }
        if (IsLineSpace(c) || c == ')' || c == '\\') return false;
    }
    return false;
}

// $tag$ with an empty tag or a word, where no word goes on before it.
template <class Path>
bool CTableScan<Path>::FitsDollar(const char* i, std::size_t& length) {
    if (IsTagChar(Before(i, 1))) return false;
    const std::ptrdiff_t avail = Avail(i);
    std::ptrdiff_t k = 1;
    if (k < avail && IsTagStart(i[k])) {
        while (k < avail && k <= kMaxTag && IsTagChar(i[k])) ++k;
    }
    if (k >= avail || k > kMaxTag || i[k] != '$') return false;
    length = static_cast<std::size_t>(k) + 1;
    SetClose({i, length});
    return true;
}

// A here-document's opening at i, with the word right after it (or after blanks where the rule
// allows them): its length, and the document in m_nextHeredoc.
template <class Path>
bool CTableScan<Path>::FitsHeredoc(const StringRule& rule, const char* i, std::size_t& length) {
    if (m_nHeredocs == kMaxHeredocs || !Matches(i, rule.open)) return false;
    const std::uint8_t flags = rule.heredoc;
    const char before = Before(i, 1);
    if (before == '<' || ((flags & kHeredocNoShift) && IsValueEnd(before))) return false;
    // The byte at r, a NUL at the line's end.
    const auto at = [&](const char* r) { return Avail(r) > 0 && !IsLineEnd(r) ? *r : '\0'; };
    const bool shell = (flags & kHeredocShellWord) != 0;
    const char* q = i + rule.open.size();
    if (flags & (kHeredocSpace | kHeredocSpaceQuoted)) {
        for (int n = 0; n < kMaxHeredocBlanks && IsLineSpace(at(q)); ++n) ++q;
    }
    const char quote = at(q);
    const bool quoted = quote == '\'' || quote == '"' || (quote == '`' && !shell);
    if (!quoted && (flags & kHeredocSpace) == 0 && q != i + rule.open.size()) return false;
    const char* word = q;
    std::ptrdiff_t size = 0;
    const char* end = nullptr;
    if (quoted) {
        ++word;
        while (size <= kMaxHeredocWord && at(word + size) != quote && at(word + size) != '\0') {
            ++size;
        }
        if (size == 0 || size > kMaxHeredocWord || at(word + size) != quote) return false;
        end = word + size + 1;
        if (shell && IsShellWordChar(at(end))) return false;  // a word quoted in part
    } else {
        if (shell && quote == '\\') ++word;
        const char first = at(word);
        if ((first >= '0' && first <= '9') || (shell && first == '-')) return false;
        while (size <= kMaxHeredocWord &&
               (shell ? IsShellWordChar(at(word + size)) : IsTagChar(at(word + size)))) {
            ++size;
        }
        if (size == 0 || size > kMaxHeredocWord) return false;
        end = word + size;
    }
    if (shell) {
        const char* after = end;
        for (int n = 0; n < kMaxHeredocBlanksAfter && IsLineSpace(at(after)); ++n) ++after;
        if (at(after) == ')') return false;
    }
    if ((flags & kHeredocLineEnd) && !IsLineEnd(end)) return false;
    m_nextHeredoc.size = static_cast<std::uint8_t>(size);
    std::memcpy(m_nextHeredoc.word, word, static_cast<std::size_t>(size));
    length = static_cast<std::size_t>(end - i);
    return true;
}

// Whether the line whose first character is p closes the document being read: the bytes from p
// that close it, or 0. A quoted word may
// begin with white space ("    EOT" in Perl), which the line holds before p: where no indent is
// allowed, the line's must be the word's; where one is, the line's own stands for it.
template <class Path>
std::size_t CTableScan<Path>::ClosesHeredoc(const char* p) const {
    const CHeredoc& doc = m_heredocs[0];
    const std::uint8_t flags = doc.rule->heredoc;
    std::string_view word(doc.word, doc.size);
    std::int64_t lead = 0;
    while (lead < static_cast<std::int64_t>(word.size()) && IsTrimSpace(word[lead])) ++lead;
    if ((flags & (kHeredocIndent | kHeredocIndentTabs)) == 0) {
        const std::int64_t at = Base::Offset(p);
        if (at < lead || (at > lead && p[-lead - 1] != '\n')) return 0;
        if (!std::equal(word.begin(), word.begin() + lead, p - lead)) return 0;
    } else if (!m_bColumn1 && (flags & kHeredocIndent) == 0) {
        for (int k = 1; Base::Offset(p) >= k && p[-k] != '\n'; ++k) {
            if (p[-k] != '\t' || k > kMaxHeredocIndent) return 0;
        }
    }
    word.remove_prefix(static_cast<std::size_t>(lead));
    if (!Matches(p, word)) return 0;
    const char* const after = p + word.size();
    const bool closes = IsLineEnd(after) || ((flags & kHeredocTail) && !IsTagChar(*after));
    return closes ? word.size() : 0;
}

// A line of a here-document is code. The first that is the document's word closes it, and the
// next document begins; after the last, code may go on where the rule allows it.
template <class Path>
const char* CTableScan<Path>::ScanHeredoc(const char* i) {
    m_bHasCode = true;
    const std::size_t close = std::exchange(m_bTryFirst, false) ? ClosesHeredoc(i) : 0;
    if (close > 0) {
        const bool tail = (m_heredocs[0].rule->heredoc & kHeredocTail) != 0;
        i += close;
        std::move(m_heredocs.begin() + 1, m_heredocs.begin() + m_nHeredocs, m_heredocs.begin());
        if (--m_nHeredocs == 0) {
            m_mode = Mode::kCode;
            if (tail) {
                m_pRegion = i;
                return i;
            }
        }
    }
    return StopAtSearchEnd(Find(i, m_compiled.lineFeed));
}

// The line ends at e; escapedEnd when an escape in a string took its end.
template <class Path>
const char* CTableScan<Path>::EndLine(const char* e, bool escapedEnd) {
    switch (m_mode) {
        case Mode::kCode:
            NoteInk(m_pRegion, e);
            break;
        case Mode::kLineComment: {
            const std::uint8_t flags =
                m_nRule == kShebangRule ? 0 : m_context->rules->lineComments[m_nRule].flags;
            const char last = Before(e, 1);
            const bool goesOn =
                ((flags & kContinueBackslash) && last == '\\') ||
                ((flags & kContinueUnderscore) && last == '_' && IsLineSpace(Before(e, 2)));
            if (!goesOn) m_mode = Mode::kCode;
            break;
        }
        case Mode::kString:
            if (!escapedEnd && !m_context->rules->strings[m_nRule].multiline) {
                if (m_bDocPending) CloseDocString();
                m_mode = Mode::kCode;
            }
            break;
        case Mode::kBlock:
        case Mode::kHeredoc:
            break;
    }
    // The documents opened on the line begin on the next one, once a line ends in code.
    if (m_mode == Mode::kCode && m_nHeredocs > 0) m_mode = Mode::kHeredoc;
    CountLine();
    ++m_stats.nTotal;
    return Base::EndLineAt(e);
}

template <class Path>
void CTableScan<Path>::CountLine() {
    if (m_bDocPending) return;  // counted once the string is known for what it is
    if (m_bDocClosing) {
        if (m_bHasCode) {
            m_stats.nCode += m_nDocLines;
        } else {
            m_stats.nComment += m_nDocLines;
            m_bHasComment = true;
        }
    }
    if (!m_bHasCode && !m_bHasComment) m_bHasCode = true;  // the delimiters of an embedding
    if (m_bHasCode && m_bHasComment) {
        m_stats.nCode += m_nMethod != MixedLineMethod::kComment;
        m_stats.nComment += m_nMethod != MixedLineMethod::kCode;
    } else {
        m_stats.nCode += m_bHasCode;
        m_stats.nComment += m_bHasComment;
    }
}

}  // namespace

FileStats CountLanguageLines(const Language& language, CTextReader& reader, MixedLineMethod method,
                             ScanPath path) {
    if (language.plain) return CountPlainLines(reader, path);
    const CCompiledLanguage& compiled = CompiledLanguage(language);
    FileStats stats;
    WithScanPath(path, [&](auto scanPath) {
        CTableScan<decltype(scanPath)> scan(compiled, method, stats);
        ScanText(reader, scan, stats);
        scan.Finish();
    });
    return stats;
}

FileStats CountLanguageFile(const Language& language, const std::string& path,
                            MixedLineMethod method) {
    CTextReader reader;
    return reader.Open(path) ? CountLanguageLines(language, reader, method) : FileStats{};
}
