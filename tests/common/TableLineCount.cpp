/*
 * Counts a text's code, comment and blank lines from a language's table of rules, taking one whole
 * decoded line at a time. CountTableWholeLines cuts the lines, settles blank ones itself and hands
 * the others to a Judge, whose mode carries an open comment, string or here-document on to the
 * next line. In code, the candidates from Openings are tried by Fits, which also leaves the
 * closing text or the here-document that the scan then relies on, so the first fit must be acted
 * on before another is tried. A documentation string is held back uncounted until its end shows
 * whether it is comment or code.
 */
#include "TableLineCount.h"

#include <algorithm>
#include <string>
#include <vector>

#include "WholeLineCount.h"
#include "core/engine/TextReader.h"

namespace {

using std::string_view;

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsTrimmed(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsLineSpace(char c) { return c == ' ' || c == '\t'; }
bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// Bytes from 0x80 up count, so a tag may hold UTF-8 letters; the cast is needed because char may
// be signed.
bool IsTagChar(char c) { return IsIdentifierChar(c) || static_cast<unsigned char>(c) >= 0x80; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool IsShellWordChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // NUL fails this test, so a loop reading through At stops at the end of the line.
    return byte > ' ' && byte != 0x7f &&
           string_view(";&|<>()'\"\\$`=").find(c) == string_view::npos;
}
// Characters that can end an operand: after one of them "<<" reads as a shift where the rule has
// kHeredocNoShift, as in "a<<B".
bool IsValueEnd(char c) {
    return IsIdentifierChar(c) || string_view(")]}\"'`").find(c) != string_view::npos;
}

// The order of the enumerators matters: Openings breaks ties between texts of equal length by it.
enum class Kind { kEmbedClose, kEmbedOpen, kBlock, kString, kLine };

// A candidate for the current position. The index is into the list of the current rules that kind
// names, and stays 0 for kEmbedClose, which has no list.
struct Opening {
    Kind kind;
    std::size_t index;
    string_view text;
};

// The state of one count. It keeps a reference to the language and pointers into the tables, so
// those must outlive it.
struct Judge {
    Judge(const Language& l, MixedLineMethod m) : language(l), method(m) {}

    const Language& language;
    MixedLineMethod method;
    FileStats stats;

    // Carried from line to line.
    const Language* rules = &language;
    // The embedding being read, or null in the outer language. While it is set, rules points to
    // the inner language's table; Leave resets both together.
    const EmbedRule* within = nullptr;
    enum class Mode { kCode, kLineComment, kBlock, kString, kHeredoc } mode = Mode::kCode;
    // An index into lineComments, blockComments or strings of the current rules; mode tells which.
    std::size_t rule = 0;
    int depth = 0;
    // The text that ends the open block or string. It can depend on how the opening was written,
    // so it is kept here and not read from the rule.
    std::string close;
    bool docOpen = false;
    // How many non-blank lines came before the one on which the documentation string opened.
    std::int64_t docBefore = 0;
    struct Heredoc {
        const StringRule* rule;
        std::string word;
    };
    std::vector<Heredoc> heredocs;  // the first is read in kHeredoc, the others follow it
    // Filled by HeredocAt and meaningful only right after it returned a length above 0; Line then
    // copies it to the queue.
    Heredoc nextHeredoc;
    // Of the line.
    string_view L;
    std::size_t lead = 0;  // the white space before L
    bool column1 = false;
    bool code = false, comment = false, delimiter = false, docClosed = false;
    std::int64_t docLines = 0;

    // Gives NUL past the end, so callers may peek ahead without a range check; BeforeAt does the
    // same before the start.
    char At(std::size_t i) const { return i < L.size() ? L[i] : '\0'; }
    char BeforeAt(std::size_t i) const { return i > 0 ? L[i - 1] : '\0'; }
    bool TextAt(std::size_t i, string_view text, bool ignoreCase = false) const {
        // The first test keeps the unsigned subtraction in the second from wrapping when i lies
        // past the end.
        if (L.size() < i || L.size() - i < text.size()) return false;
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (ignoreCase ? Lower(L[i + k]) != Lower(text[k]) : L[i + k] != text[k]) return false;
        }
        return true;
    }
    std::int64_t NonBlank() const { return stats.nTotal - stats.nBlank; }
    // Whether the line before i is one of the rule's documentation words, then white space.
    bool DocWordBefore(const StringRule& r, std::size_t i) const {
        std::size_t end = i;
        while (end > 0 && IsTrimmed(L[end - 1])) --end;
        // The streaming classifier looks back no further than the text it keeps.
        if (end == i || end == 0 || lead + i > kWindowLookbehind) return false;
        // This is everything from the start of the line's text, so the word must stand first: with
        // "@doc" in the list, a line that begins with @doc and then the string matches, but "x
        // @doc" does not.
        const string_view word = L.substr(0, end);
        std::size_t from = 0;
        while (from <= r.docAfter.size()) {
            // For the last entry find gives npos, which is cut to the list's size; from then
            // becomes size + 1 and ends the loop.
            const std::size_t comma = std::min(r.docAfter.find(',', from), r.docAfter.size());
            if (r.docAfter.substr(from, comma - from) == word) return true;
            from = comma + 1;
        }
        return false;
    }

    // The openings in the order they are tried: longest written text first; at equal length by
    // kind, then as the table lists them.
    std::vector<Opening> Openings() const {
        std::vector<Opening> all;
        if (within) {
            // The close competes with the inner language's openings here, so a longer one at the
            // same place wins. No embedding is offered inside another, which keeps nesting to one
            // level.
            all.push_back({Kind::kEmbedClose, 0, within->close});
        } else {
            for (std::size_t k = 0; k < rules->embeddings.size(); ++k) {
                all.push_back({Kind::kEmbedOpen, k, rules->embeddings[k].open});
            }
        }
        for (std::size_t k = 0; k < rules->blockComments.size(); ++k) {
            all.push_back({Kind::kBlock, k, rules->blockComments[k].open});
        }
        for (std::size_t k = 0; k < rules->strings.size(); ++k) {
            all.push_back({Kind::kString, k, rules->strings[k].open});
        }
        for (std::size_t k = 0; k < rules->lineComments.size(); ++k) {
            all.push_back({Kind::kLine, k, rules->lineComments[k].marker});
        }
        // Longest first lets a triple quote win over a single one that is its prefix. The sort has
        // to be stable, or rules of equal length and kind would lose their table order.
        std::stable_sort(all.begin(), all.end(), [](const Opening& a, const Opening& b) {
            if (a.text.size() != b.text.size()) return a.text.size() > b.text.size();
            return a.kind < b.kind;
        });
        return all;
    }

    // The length of an opening with level at i, and its close; 0 when none.
    template <class Rule>
    std::size_t Level(const Rule& r, std::size_t i) {
        // With open "[[", close "]]" and level '=', the text "[==[" gives head "[" and count 2;
        // close becomes "]==]" and the length is 1 + 2 + 1 = 4.
        const string_view head = r.open.substr(0, r.open.size() - 1);
        if (!TextAt(i, head)) return 0;
        std::size_t q = i + head.size(), count = 0;
        while (count < 100 && At(q + count) == r.level) ++count;
        // Where the opening itself ends in the level character, the run includes that last one.
        // With open and close both a backquote, a run of three gives count 2, a close of three
        // backquotes and a length of 3.
        if (r.open.back() == r.level) {
            if (count == 0) return 0;
            --count;  // the run's last character ends the opening
        } else if (q + count >= L.size() || L[q + count] != r.open.back()) {
            return 0;
        }
        close = std::string(1, r.close[0]) + std::string(count, r.level) +
                std::string(r.close.substr(1));
        return head.size() + count + 1;
    }

    // Gives the length of the whole literal with both quotes, or 0 when the quote does not begin
    // one and is then read as ordinary code. A literal must close on its own line.
    std::size_t CharacterLiteral(const StringRule& r, std::size_t i) const {
        const char quote = r.open[0];
        if (i + 1 >= L.size()) return 0;
        if (r.escape && L[i + 1] == r.escape) {
            if (i + 2 >= L.size()) return 0;
            // The search starts at 3 because the byte at 2 is the escaped one and may itself be a
            // quote: '\'' is found at k = 3 and has length 4. Longer escapes may run until k = 12.
            for (std::size_t k = 3; k <= 12 && i + k < L.size(); ++k) {
                if (L[i + k] == quote) return k + 1;
            }
            return 0;
        }
        if (L[i + 1] == quote) return 0;
        const auto lead = static_cast<unsigned char>(L[i + 1]);
        // The first byte tells how many bytes the UTF-8 character takes, so a two-byte letter
        // between quotes gives n = 2 and a length of 4. This local lead hides the member of the
        // same name.
        const std::size_t n = lead >= 0xf0 && lead < 0xf8   ? 4
                              : lead >= 0xe0 && lead < 0xf0 ? 3
                              : lead >= 0xc0 && lead < 0xe0 ? 2
                                                            : 1;
        return i + 1 + n < L.size() && L[i + 1 + n] == quote ? n + 2 : 0;
    }

    // The length of the opening at i when it fits there (and sets close), otherwise 0.
    std::size_t Fits(const Opening& o, std::size_t i, bool first) {
        // An opening that starts like an identifier must not begin in the middle of one: a marker
        // REM is not found in "xREM".
        if (IsIdentifierChar(o.text[0]) && IsIdentifierChar(BeforeAt(i))) return 0;
        switch (o.kind) {
            case Kind::kEmbedClose:
                return TextAt(i, o.text, within->ignoreCase) ? o.text.size() : 0;
            case Kind::kEmbedOpen:
                return TextAt(i, o.text, rules->embeddings[o.index].ignoreCase) ? o.text.size() : 0;
            case Kind::kLine: {
                const LineCommentRule& r = rules->lineComments[o.index];
                // Word markers are compared without regard to case, hence the flag passed as
                // ignoreCase.
                if (!TextAt(i, o.text, r.flags & kMarkerWord)) return 0;
                if ((r.flags & kMarkerFirst) && !first) return 0;
                if ((r.flags & kMarkerColumn1) && !(first && column1)) return 0;
                // Keeps a marker REM from matching the start of REMARK.
                if ((r.flags & kMarkerWord) && IsIdentifierChar(At(i + o.text.size()))) return 0;
                const char b = BeforeAt(i);
                const bool separated = b == '\0' || IsLineSpace(b) || b == ';' || b == '|' ||
                                       b == '&' || b == '(' || b == ')';
                if ((r.flags & kMarkerSeparated) && !separated) return 0;
                if (b != '\0' && r.notAfter.find(b) != string_view::npos) return 0;
                const char after = At(i + o.text.size());
                if (after != '\0' && r.notBefore.find(after) != string_view::npos) return 0;
                return o.text.size();
            }
            case Kind::kBlock: {
                const BlockCommentRule& r = rules->blockComments[o.index];
                if (r.column1 && !(first && column1)) return 0;
                if (r.level) return Level(r, i);
                // Setting this before the match is known does no harm: a later fit that needs
                // close sets its own.
                close = r.close;
                return TextAt(i, r.open) ? r.open.size() : 0;
            }
            case Kind::kString: {
                const StringRule& r = rules->strings[o.index];
                if (r.level) return Level(r, i);
                if (r.kind == StringKind::kCharacter) return CharacterLiteral(r, i);
                if (r.kind == StringKind::kNext) {
                    // Takes the opening and the character after it as one unit, so a quote there
                    // opens no string. With open "?" and a backslash as escape, "?x" has length 2
                    // and "?\n" has length 3.
                    if (!TextAt(i, r.open)) return 0;
                    std::size_t n = r.open.size();
                    if (i + n < L.size()) {
                        const bool escaped = r.escape && L[i + n] == r.escape;
                        ++n;
                        if (escaped && i + n < L.size()) ++n;
                    }
                    return n;
                }
                if (r.kind == StringKind::kHeredoc) return HeredocAt(r, i);
                if (r.kind == StringKind::kDollar) {
                    // A dollar sign inside an identifier opens nothing. Otherwise "$$" closes with
                    // "$$", and "$fn$" reaches k = 3, closes with "$fn$" and has length 4. A tag
                    // may not start with a digit, so "$1$" is refused, and one of 32 bytes or more
                    // is too long.
                    if (IsTagChar(BeforeAt(i)) || At(i) != '$') return 0;
                    std::size_t k = 1;
                    if (IsTagChar(At(i + k)) && !(At(i + k) >= '0' && At(i + k) <= '9')) {
                        while (k <= 32 && IsTagChar(At(i + k))) ++k;
                    }
                    if (k > 32 || At(i + k) != '$') return 0;
                    close = std::string(L.substr(i, k + 1));
                    return k + 1;
                }
                if (!TextAt(i, r.open)) return 0;
                if (r.kind == StringKind::kCppRaw) {
                    // For R"ab( with the opening R" the parenthesis is met at d = 2: close becomes
                    // )ab" and the length is 2 + 2 + 1 = 5. More than 16 delimiter characters, or
                    // none followed by a parenthesis, give 0.
                    const std::size_t from = i + r.open.size();
                    for (std::size_t d = 0; d <= 16 && from + d < L.size(); ++d) {
                        const char c = L[from + d];
                        if (c == '(') {
                            close = ")" + std::string(L.substr(from, d)) + "\"";
                            return r.open.size() + d + 1;
                        }
                        if (IsLineSpace(c) || c == ')' || c == '\\') return 0;
                    }
                    return 0;
                }
                close = r.close;
                return r.open.size();
            }
        }
        return 0;
    }

    // A here-document's opening at i: its length, and the document in nextHeredoc; 0 when none.
    std::size_t HeredocAt(const StringRule& r, std::size_t i) {
        // At most four documents can wait at once; a further opening is read as ordinary code.
        if (heredocs.size() == 4 || !TextAt(i, r.open)) return 0;
        const char b = BeforeAt(i);
        // With the opening "<<", the text "<<<" fails at its first character because no word
        // follows, and at its second because of this test.
        if (b == '<' || ((r.heredoc & kHeredocNoShift) && IsValueEnd(b))) return 0;
        const bool shell = (r.heredoc & kHeredocShellWord) != 0;
        std::size_t q = i + r.open.size();
        if (r.heredoc & (kHeredocSpace | kHeredocSpaceQuoted)) {
            for (int n = 0; n < 8 && IsLineSpace(At(q)); ++n) ++q;
        }
        const char quote = At(q);
        const bool quoted = quote == '\'' || quote == '"' || (quote == '`' && !shell);
        // White space was skipped above for either flag, but with kHeredocSpaceQuoted alone it is
        // allowed only before a quoted word.
        if (!quoted && !(r.heredoc & kHeredocSpace) && q != i + r.open.size()) return 0;
        std::size_t word = q, size = 0, end = 0;
        if (quoted) {
            ++word;
            while (size <= 40 && At(word + size) != quote && At(word + size) != '\0') ++size;
            if (size == 0 || size > 40 || At(word + size) != quote) return 0;
            end = word + size + 1;
            // A shell word that goes on after the closing quote, as in 'A'B, is refused rather
            // than cut short.
            if (shell && IsShellWordChar(At(end))) return 0;
        } else {
            // In a shell \EOF quotes the word; the backslash is not part of what the closing line
            // must show.
            if (shell && quote == '\\') ++word;
            const char first = At(word);
            // A leading digit means a number, so "1 <<2" stays a shift.
            if ((first >= '0' && first <= '9') || (shell && first == '-')) return 0;
            while (size <= 40 &&
                   (shell ? IsShellWordChar(At(word + size)) : IsTagChar(At(word + size)))) {
                ++size;
            }
            if (size == 0 || size > 40) return 0;
            end = word + size;
        }
        if (shell) {
            std::size_t after = end;
            for (int n = 0; n < 4 && IsLineSpace(At(after)); ++n) ++after;
            // A parenthesis after the word points to arithmetic: in $((x<<n)) the word would be n,
            // and taking it would turn the following lines into a document.
            if (At(after) == ')') return 0;
        }
        if ((r.heredoc & kHeredocLineEnd) && end != L.size()) return 0;
        // The word is stored without its quotes. Only the opening is consumed; the rest of the
        // line is still scanned as code, since the document starts on the next line.
        nextHeredoc = {&r, std::string(L.substr(word, size))};
        return end - i;
    }
    // Whether the line, with lead bytes of white space before L, closes the document read: the
    // bytes of L that close it, or 0. The
    // white space that a word begins with is the line's where no indent is allowed, and otherwise
    // stands for nothing.
    std::size_t ClosesHeredoc(string_view raw, std::size_t lead) const {
        // Needs a waiting document and L already set to the line without its leading white space.
        const Heredoc& doc = heredocs.front();
        const std::uint8_t flags = doc.rule->heredoc;
        string_view word = doc.word;
        std::size_t wordLead = 0;
        while (wordLead < word.size() && IsTrimmed(word[wordLead])) ++wordLead;
        if (!(flags & (kHeredocIndent | kHeredocIndentTabs))) {
            // A quoted word may begin with white space, which L no longer has, so that part is
            // compared with the raw line: " END" closes on " END" but not on "END".
            if (raw.substr(0, lead) != word.substr(0, wordLead)) return 0;
        } else if (lead > 0 && !(flags & kHeredocIndent)) {
            // Where only tabs may indent the closing word, up to 32 of them are accepted and a
            // single space among them is enough to refuse the line.
            if (lead > 32) return 0;
            if (raw.substr(0, lead).find_first_not_of('\t') != string_view::npos) return 0;
        }
        word.remove_prefix(wordLead);
        if (!TextAt(0, word)) return 0;
        // With kHeredocTail other text may follow the word, but not a tag character: for the word
        // EOT the line "EOT;" closes and "EOTX" does not.
        return L.size() == word.size() || ((flags & kHeredocTail) && !IsTagChar(L[word.size()]));
    }

    // Tells whether the embedding ends here inside a comment or string. Line comments pass always;
    // blocks and strings give way only where the rule says anywhere.
    bool EmbedCloseAt(std::size_t i, bool always) const {
        return within && (always || within->anywhere) &&
               TextAt(i, within->close, within->ignoreCase);
    }
    // Ends the embedding together with whatever inner comment or string was open, and returns the
    // place after the close. The length is read before within is cleared.
    std::size_t Leave(std::size_t i) {
        if (docOpen) CloseDoc();
        delimiter = true;
        i += within->close.size();
        within = nullptr;
        rules = &language;
        mode = Mode::kCode;
        return i;
    }
    void CloseDoc() {
        docOpen = false;
        docClosed = true;
        // The closing line is not in the total yet, so this counts only the earlier lines: a
        // string that opens on the third non-blank line and closes on the fifth gives 4 - 2 = 2.
        // One that closes on its own line gives 0.
        docLines = NonBlank() - docBefore;
    }

    // One line that is not blank; raw is the whole line, without its line end.
    void Line(string_view raw) {
        // The caller passes no blank lines, so the loop below stops inside raw.
        lead = 0;
        while (IsTrimmed(raw[lead])) ++lead;
        L = raw.substr(lead);
        column1 = lead == 0;
        code = comment = delimiter = docClosed = false;
        // Set when a string's line ends in its escape character, which carries even a single-line
        // string on to the next line.
        bool escapedEnd = false;
        std::size_t i = 0;
        // A script's "#!" line is code.
        if (stats.nTotal == 0 && raw.substr(0, 2) == "#!") {
            ++stats.nCode;
            return;
        }
        // A line of a here-document is code; the one that is its word closes it.
        if (mode == Mode::kHeredoc) {
            code = true;
            const std::size_t size = ClosesHeredoc(raw, lead);
            // Read before the erase below, which removes the document this belongs to.
            const bool tail = (heredocs.front().rule->heredoc & kHeredocTail) != 0;
            // Skips the scan for a line of the document. When the last waiting document closes and
            // its rule allows a tail, the scan resumes right after the word instead.
            i = L.size();
            if (size > 0) {
                heredocs.erase(heredocs.begin());
                if (heredocs.empty()) {
                    mode = Mode::kCode;
                    if (tail) i = size;
                }
            }
        }
        while (i < L.size()) {
            const char c = L[i];
            switch (mode) {
                case Mode::kCode: {
                    std::size_t length = 0;
                    Opening found{};
                    for (const Opening& o : Openings()) {
                        // A cheap test of the first character before Fits. It must be as loose as
                        // the comparison in Fits, so kinds that may ignore case are let through
                        // when the letters differ only in case.
                        if (o.text[0] != c &&
                            !(Lower(o.text[0]) == Lower(c) &&
                              ((o.kind == Kind::kLine &&
                                (rules->lineComments[o.index].flags & kMarkerWord)) ||
                               o.kind == Kind::kEmbedOpen || o.kind == Kind::kEmbedClose))) {
                            continue;
                        }
                        if ((length = Fits(o, i, i == 0)) != 0) {
                            found = o;
                            break;
                        }
                    }
                    if (length == 0) {
                        if (!IsTrimmed(c)) code = true;
                        ++i;
                        break;
                    }
                    switch (found.kind) {
                        case Kind::kEmbedClose:
                            // Leave has already moved past the close, so this must skip the
                            // addition of length after the switch.
                            i = Leave(i);
                            continue;
                        case Kind::kEmbedOpen:
                            delimiter = true;
                            // Taken from the outer rules, so it has to come before rules is
                            // switched to the inner language.
                            within = &rules->embeddings[found.index];
                            rules = &Languages()[within->inner];
                            break;
                        case Kind::kLine:
                            comment = true;
                            rule = found.index;
                            mode = Mode::kLineComment;
                            break;
                        case Kind::kBlock:
                            comment = true;
                            rule = found.index;
                            depth = 1;
                            mode = Mode::kBlock;
                            break;
                        case Kind::kString: {
                            const StringRule& r = rules->strings[found.index];
                            if (r.kind == StringKind::kHeredoc) {
                                // Mode stays kCode, because the document begins only after this
                                // line; the line's end makes the switch.
                                heredocs.push_back(nextHeredoc);
                                code = true;
                                break;
                            }
                            // Fits measured these to their end, so there is no string mode to
                            // enter.
                            if (r.kind == StringKind::kCharacter || r.kind == StringKind::kNext) {
                                code = true;
                                break;
                            }
                            if ((r.doc && i == 0) || DocWordBefore(r, i)) {
                                // Takes back the mark that the documentation word before the
                                // string set; without this the word would make the whole string
                                // code.
                                code = false;
                                docOpen = true;
                                docBefore = NonBlank();
                            } else {
                                code = true;
                            }
                            rule = found.index;
                            mode = Mode::kString;
                            break;
                        }
                    }
                    i += length;
                    break;
                }
                case Mode::kLineComment:
                    if (EmbedCloseAt(i, true)) {
                        i = Leave(i);
                        continue;
                    }
                    // The marker has already set this on its own line; the test matters for a line
                    // that continues the comment and has no marker.
                    if (!IsTrimmed(c)) comment = true;
                    ++i;
                    break;
                case Mode::kBlock: {
                    const BlockCommentRule& r = rules->blockComments[rule];
                    if (EmbedCloseAt(i, false)) {
                        i = Leave(i);
                        continue;
                    }
                    const bool closes =
                        r.column1 ? i == 0 && column1 && TextAt(i, close) : TextAt(i, close);
                    if (closes) {
                        comment = true;
                        i += close.size();
                        if (--depth == 0) mode = Mode::kCode;
                        continue;
                    }
                    if (r.nests && TextAt(i, r.open)) {
                        comment = true;
                        ++depth;
                        i += r.open.size();
                        continue;
                    }
                    if (!IsTrimmed(c)) comment = true;
                    ++i;
                    break;
                }
                case Mode::kHeredoc:
                    ++i;  // not reached: a document's lines are taken whole above
                    break;
                case Mode::kString: {
                    const StringRule& r = rules->strings[rule];
                    if (EmbedCloseAt(i, false)) {
                        i = Leave(i);
                        continue;
                    }
                    // Text of a documentation string marks nothing here, since its lines are
                    // assigned only when it closes.
                    if (!IsTrimmed(c) && !docOpen) code = true;
                    if (r.escape && c == r.escape) {
                        if (i + 1 >= L.size()) escapedEnd = true;
                        if (i + 1 < L.size() && !IsTrimmed(L[i + 1]) && !docOpen) code = true;
                        // Steps over the escaped character so that an escaped quote does not close
                        // the string. At the line's end i goes one past the size, which the loop
                        // condition allows for.
                        i += 2;
                        break;
                    }
                    if (TextAt(i, close)) {
                        // In 'it''s' the two inner quotes stand for one, so both are passed and
                        // the string stays open.
                        if (r.doubled && TextAt(i + close.size(), close)) {
                            i += 2 * close.size();
                            break;
                        }
                        i += close.size();
                        if (docOpen) CloseDoc();
                        mode = Mode::kCode;
                        break;
                    }
                    ++i;
                    break;
                }
            }
        }
        // The line's end.
        if (mode == Mode::kLineComment) {
            const std::uint8_t flags = rules->lineComments[rule].flags;
            // L keeps trailing white space, so a backslash followed by a space does not continue
            // the comment. The underscore counts only after a space or tab, which keeps a name
            // such as x_ from continuing it.
            const char last = L.back();
            const char beforeLast = L.size() >= 2 ? L[L.size() - 2] : '\0';
            const bool goesOn =
                ((flags & kContinueBackslash) && last == '\\') ||
                ((flags & kContinueUnderscore) && last == '_' && IsLineSpace(beforeLast));
            if (!goesOn) mode = Mode::kCode;
        } else if (mode == Mode::kString && !escapedEnd && !rules->strings[rule].multiline) {
            if (docOpen) CloseDoc();
            mode = Mode::kCode;
        }
        // Waiting documents start on the next line, but not while a block or string is still open;
        // they then wait until it ends.
        if (mode == Mode::kCode && !heredocs.empty()) mode = Mode::kHeredoc;
        // The line is left uncounted here; it is added through docLines on closing, or after the
        // last line.
        if (docOpen) return;
        if (docClosed) {
            // Code on the closing line, such as an operator after the string, makes the whole
            // string code, including the lines held back.
            if (code) {
                stats.nCode += docLines;
            } else {
                stats.nComment += docLines;
                comment = true;
            }
        }
        // Reached for lines with nothing but an embedding's delimiters, which count as code.
        if (!code && !comment) code = true;
        if (code && comment) {
            // Each comparison adds 0 or 1. For kCode and kComment one side gets the line; for
            // another method both do, so code and comment together can exceed the non-blank lines.
            stats.nCode += method != MixedLineMethod::kComment;
            stats.nComment += method != MixedLineMethod::kCode;
        } else {
            stats.nCode += code;
            stats.nComment += comment;
        }
    }
};

}  // namespace

FileStats CountTableWholeLines(const Language& language, std::string_view bytes,
                               MixedLineMethod method) {
    Judge judge(language, method);
    // The size is that of the bytes given, before decoding.
    judge.stats.nSize = static_cast<std::int64_t>(bytes.size());
    // The lines are those of the text the bytes hold, as the reader decodes them.
    const std::string decoded = TextAsRead(bytes, judge.stats.bBinary);
    std::string_view text = decoded;
    while (!text.empty()) {
        const std::size_t lineFeed = text.find('\n');
        string_view line = text.substr(0, lineFeed);
        text.remove_prefix(lineFeed == string_view::npos ? text.size() : lineFeed + 1);
        // A carriage return is dropped only before a line feed; at the end of a last line without
        // one it stays in the line.
        if (lineFeed != string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const bool blank = std::all_of(line.begin(), line.end(), IsTrimmed);
        // Blank lines, empty ones included, never reach the Judge, so an open comment, string or
        // here-document passes over them unchanged.
        if (blank) {
            ++judge.stats.nTotal;
            ++judge.stats.nBlank;
            continue;
        }
        // For a plain language a non-blank line goes into the total alone, neither code nor
        // comment.
        if (language.plain) {
            ++judge.stats.nTotal;
            continue;
        }
        judge.Line(line);
        // Raised only after Line, which relies on a total without the current line: 0 marks the
        // first line for the "#!" test, and NonBlank gives the lines before this one.
        ++judge.stats.nTotal;
    }
    // A documentation string never closed is counted as comment up to the end. The total now
    // includes the last line, so no line is left out.
    if (judge.docOpen) judge.stats.nComment += judge.NonBlank() - judge.docBefore;
    return judge.stats;
}
