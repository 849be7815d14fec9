/*
 * Tells which language a file is in, from its extension, its whole name or its "#!" line, and
 * prints the list of languages. The lookups by key are binary searches in sorted tables whose
 * entries hold an index into Languages(), so the pointers handed out lead into those tables and
 * are not the caller's to free. Extensions and file names are first lowered into a buffer on the
 * stack, while interpreters are compared as written. A "#!" line goes through InterpreterOf, and
 * the program it gives is tried whole, then up to its first dot, then without its version.
 */
#include "core/lang/Languages.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "core/lang/LanguageTable.h"
#include "core/text/AsciiText.h"

namespace {

// The longest key that any lookup holds: a longer name is no key, and a key is made in place.
constexpr std::size_t kLongestKey = 64;

// key in lower case in buffer; empty when it is longer than any key.
std::string_view LowerKey(std::string_view key, char (&buffer)[kLongestKey]) {
    // Both callers take an empty result as no match, so an empty key stops here too. A key of
    // exactly 64 characters still fits, as no terminator is written.
    if (key.empty() || key.size() > kLongestKey) return {};
    for (std::size_t i = 0; i < key.size(); ++i) buffer[i] = ToLowerAscii(key[i]);
    // The view points into the caller's buffer and is good only as long as that buffer lives.
    return {buffer, key.size()};
}

const Language* FindKey(std::span<const LanguageKey> keys, std::string_view key) {
    const auto it = std::lower_bound(
        keys.begin(), keys.end(), key,
        [](const LanguageKey& entry, std::string_view k) { return entry.key < k; });
    // lower_bound gives the first entry not less than key, which may be the end or a greater key,
    // so both are checked.
    return it != keys.end() && it->key == key ? &Languages()[it->language] : nullptr;
}

bool IsLineSpace(char c) { return c == ' ' || c == '\t'; }

// The words of text, split at spaces and tabs, one at a time.
class CWords {
public:
    explicit CWords(std::string_view text) : m_text(text) {}
    // Gives an empty word once only blanks or nothing is left, which is how callers see the end.
    std::string_view Next() {
        std::size_t i = 0;
        while (i < m_text.size() && IsLineSpace(m_text[i])) ++i;
        std::size_t end = i;
        while (end < m_text.size() && !IsLineSpace(m_text[end])) ++end;
        const std::string_view word = m_text.substr(i, end - i);
        m_text.remove_prefix(end);
        return word;
    }
    std::string_view Rest() const { return m_text; }

private:
    std::string_view m_text;
};

std::string_view LastPathPart(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The name without a version at its end: python3.11 gives python, perl5.36 perl.
std::string_view WithoutVersion(std::string_view name) {
    std::size_t end = name.size();
    // A name made only of digits and dots comes out empty, which the caller has to check for.
    while (end > 0 && ((name[end - 1] >= '0' && name[end - 1] <= '9') || name[end - 1] == '.')) {
        --end;
    }
    return name.substr(0, end);
}

void WriteMarkers(std::ostream& out, const Language& language) {
    bool first = true;
    const auto write = [&](std::string_view text) {
        if (!first) out << ' ';
        out << text;
        first = false;
    };
    for (const LineCommentRule& rule : language.lineComments) write(rule.marker);
    for (const BlockCommentRule& rule : language.blockComments) {
        write(std::string(rule.open) + " " + std::string(rule.close));
    }
    for (const StringRule& rule : language.strings) {
        // Only strings that can count as documentation are listed, since the others are code.
        if (rule.doc || !rule.docAfter.empty()) write(std::string(rule.open) + " " + std::string(rule.close));
    }
    for (const EmbedRule& embed : language.embeddings) {
        const Language& inner = Languages()[embed.inner];
        // Without this an inner language with no comment markers could show as "(none)" inside the
        // parentheses.
        if (inner.lineComments.empty() && inner.blockComments.empty()) continue;
        if (!first) out << ' ';
        out << "(" << embed.open << " " << embed.close << ": ";
        first = true;
        // This follows the inner language's own embeddings in turn, so languages with comment
        // markers must not embed each other in a circle.
        WriteMarkers(out, inner);
        out << ")";
        first = false;
    }
    if (first) out << (language.plain ? "(no code)" : "(none)");
}

}  // namespace

const Language* FindLanguage(std::string_view name) {
    const std::span<const Language> languages = Languages();
    const auto it = std::find_if(languages.begin(), languages.end(),
                                 [name](const Language& l) { return l.name == name; });
    return it != languages.end() ? &*it : nullptr;
}

const LanguageExtension* FindLanguageExtension(std::string_view extension) {
    char buffer[kLongestKey];
    const std::string_view key = LowerKey(extension, buffer);
    if (key.empty()) return nullptr;
    const std::span<const LanguageExtension> table = LanguageExtensions();
    const auto it = std::lower_bound(
        table.begin(), table.end(), key,
        [](const LanguageExtension& entry, std::string_view k) { return entry.extension < k; });
    return it != table.end() && it->extension == key ? &*it : nullptr;
}

const Language* FindLanguageByExtension(std::string_view extension) {
    const LanguageExtension* entry = FindLanguageExtension(extension);
    return entry ? &Languages()[entry->language] : nullptr;
}

const Language* FindLanguageByFileName(std::string_view fileName) {
    char buffer[kLongestKey];
    const std::string_view key = LowerKey(fileName, buffer);
    return key.empty() ? nullptr : FindKey(LanguageFileNames(), key);
}

std::string_view InterpreterOf(std::string_view firstLine) {
    if (firstLine.substr(0, 2) != "#!") return {};
    const std::size_t lineEnd = firstLine.find_first_of("\r\n");
    // The count starts after "#!", hence the 2 taken off: in "#!/bin/sh\n" the line end is at 9,
    // and 7 characters give "/bin/sh". With no line end, npos takes all the rest.
    CWords words(firstLine.substr(2, lineEnd == std::string_view::npos ? lineEnd : lineEnd - 2));
    std::string_view program = LastPathPart(words.Next());
    if (program != "env") return program;
    // env [-i] [-u NAME] [-S] [NAME=VALUE]... PROGRAM: the options that take a word take it
    // apart or joined; -S splits what follows into words, which the words here are already.
    for (std::string_view word = words.Next(); !word.empty(); word = words.Next()) {
        if (word == "-u" || word == "--unset" || word == "-C" || word == "--chdir") {
            // Drops the option's own word, so that "env -u FOO python3" gives python3 and not FOO.
            words.Next();
            continue;
        }
        // word[0] is there to read because the loop ends at an empty word.
        if (word[0] == '-' || word.find('=') != std::string_view::npos) continue;
        return LastPathPart(word);
    }
    return {};
}

const Language* FindLanguageByInterpreter(std::string_view firstLine) {
    const std::string_view program = InterpreterOf(firstLine);
    if (program.empty()) return nullptr;
    if (const Language* language = FindKey(LanguageInterpreters(), program)) return language;
    const std::string_view bare = WithoutVersion(program);
    // With no version to take off, the search would only repeat the one above.
    if (bare.empty() || bare == program) return nullptr;
    // python3.11 is python3's before it is python's.
    const std::size_t dot = program.find('.');
    // For python3.11 bare has 6 characters and the dot is at 7, so python3 is tried before python.
    // A dot at or before the end of bare leaves no such middle form.
    if (dot != std::string_view::npos && dot > bare.size()) {
        if (const Language* language = FindKey(LanguageInterpreters(), program.substr(0, dot))) {
            return language;
        }
    }
    return FindKey(LanguageInterpreters(), bare);
}

void WriteLanguageList(std::ostream& out) {
    // The widest name is found first, so the padding below is at least 2 and its unsigned
    // subtraction cannot wrap.
    std::size_t width = 0;
    for (const Language& language : Languages()) width = std::max(width, language.name.size());
    for (const Language& language : Languages()) {
        if (language.extensions.empty() && language.fileNames.empty() &&
            language.interpreters.empty()) {
            continue;  // a part of other languages only
        }
        out << language.name << std::string(width + 2 - language.name.size(), ' ');
        bool first = true;
        for (const std::string_view extension : language.extensions) {
            out << (first ? "" : " ") << "*." << extension;
            first = false;
        }
        for (const std::string_view fileName : language.fileNames) {
            out << (first ? "" : " ") << fileName;
            first = false;
        }
        for (const std::string_view interpreter : language.interpreters) {
            out << (first ? "" : " ") << "#!" << interpreter;
            first = false;
        }
        out << "  ";
        WriteMarkers(out, language);
        out << '\n';
    }
}
