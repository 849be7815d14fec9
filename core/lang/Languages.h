// The table of languages: for each one its names, the files that are written in it, and the
// rules of its comments and strings that the table's classifier counts by. The table is data
// (core/lang/languages.txt, which says how to add a language); the build turns it into the
// constant tables behind these functions.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

// How a line comment marker is recognised, besides standing outside strings and comments.
enum LineCommentFlag : std::uint8_t {
    kMarkerFirst = 1 << 0,         // only as the first character of a line after its white space
    kMarkerColumn1 = 1 << 1,       // only at the very start of a line, before any white space
    kMarkerWord = 1 << 2,          // a word of its own, its letters compared without ASCII case
    kMarkerSeparated = 1 << 3,     // at a line's start or after white space or one of ; | & ( )
    kContinueUnderscore = 1 << 4,  // a line that ends in white space and "_" goes on commenting
    kContinueBackslash = 1 << 5,   // a line that ends in "\" goes on commenting
};

struct LineCommentRule {
    std::string_view marker;
    std::uint8_t flags = 0;      // LineCommentFlag bits
    std::string_view notAfter;   // characters that, standing right before it, make it no marker
    std::string_view notBefore;  // characters that, standing right after it, make it no marker
};

// A comment that runs from open to close across lines. With a level character C the opening may
// repeat C any number of times before its last character, and then only the closing with as many
// C after its first character closes it (Lua's --[==[ ... ]==]).
struct BlockCommentRule {
    std::string_view open;
    std::string_view close;
    bool nests = false;    // an open inside the comment needs a close of its own
    bool column1 = false;  // open and close count only at the very start of a line
    char level = '\0';
};

enum class StringKind : std::uint8_t {
    kQuoted,     // open ... close
    kCharacter,  // a character literal, 'x' or '\n': the open stands for nothing when the
                 // literal does not close within a few characters on its line (Rust's 'a)
    kCppRaw,     // R"delimiter( ... )delimiter"
    kDollar,     // $tag$ ... $tag$, with an empty or identifier tag
    kNext,       // the character after open (after an escape, the two) is code, whatever it
                 // is: Erlang's $", Emacs Lisp's ?;
    kHeredoc,    // open WORD: the lines after the opening line, up to one that is WORD
};

// How a here-document's opening takes its word and how its closing line may look.
enum HeredocFlag : std::uint8_t {
    kHeredocIndentTabs = 1 << 0,   // the closing word may follow tabs at the line's start
    kHeredocIndent = 1 << 1,       // the closing word may follow any white space
    kHeredocSpace = 1 << 2,        // blanks may stand between the opening and its word
    kHeredocShellWord = 1 << 3,    // the word as a shell writes it: \WORD too, any bytes but its
                                   // operators; none that begins with a digit or stands before
                                   // ")", which is arithmetic ($((x<<y)))
    kHeredocLineEnd = 1 << 4,      // the word ends the opening line
    kHeredocTail = 1 << 5,         // code may follow the closing word on its line, after a byte
                                   // that is no part of a word
    kHeredocNoShift = 1 << 6,      // no opening right after a word, a closing bracket or a quote,
                                   // where << shifts or appends (Ruby's a<<b)
    kHeredocSpaceQuoted = 1 << 7,  // blanks may stand between the opening and a quoted word
};

// A string: code, however comment markers inside it look.
struct StringRule {
    std::string_view open;
    std::string_view close;
    char escape = '\0';      // takes the character after it into the string
    bool doubled = false;    // the close written twice stands for itself
    bool multiline = false;  // goes on past a line end; otherwise the line end closes it
    bool doc = false;        // a whole statement of its own is documentation: comment lines
    char level = '\0';       // as for BlockCommentRule (Rust's r#"..."#)
    StringKind kind = StringKind::kQuoted;
    std::uint8_t heredoc = 0;  // HeredocFlag bits, of kHeredoc
    // Words, separated by commas, after one of which alone on its line the string is
    // documentation too (Elixir's @doc """).
    std::string_view docAfter;
};

// Text in another language inside this one's, from open to close (Visual Basic inside ASP's
// <% %>). The close ends it in code and in line comments, and with anywhere also inside
// strings and block comments.
struct EmbedRule {
    std::string_view open;
    std::string_view close;
    std::uint16_t inner = 0;  // the index of the language inside
    bool anywhere = false;
    bool ignoreCase = false;  // open and close compared without ASCII case
};

struct Language {
    std::uint16_t index = 0;  // in Languages()
    std::string_view name;
    std::string_view typeName;    // of the Type column ("Python script")
    std::string_view iconFamily;  // our own icon, gui/res/filetypes/<family>.svg; empty: "other"
    bool plain = false;           // holds no code: its lines are counted as total and blank only
    std::span<const std::string_view> extensions;  // lower case, without the dot
    std::span<const std::string_view> fileNames;   // whole names, as usually written
    std::span<const std::string_view> interpreters;
    std::span<const LineCommentRule> lineComments;
    std::span<const BlockCommentRule> blockComments;
    std::span<const StringRule> strings;
    std::span<const EmbedRule> embeddings;
};

// An extension and the language of its files. The classic ones are the extensions that the
// classic mode has always known, with the type name and icon it has always shown (an empty type
// name is the "<EXT> file" of an unknown extension); a new one shows its language's.
struct LanguageExtension {
    std::string_view extension;  // lower case, without the dot
    std::uint16_t language = 0;  // index in Languages()
    bool classic = false;
    std::string_view typeName;
    std::string_view iconFamily;
};

// Every language, by name.
std::span<const Language> Languages();
// Every extension, sorted.
std::span<const LanguageExtension> LanguageExtensions();

// The language of the name, compared exactly; null when there is none.
const Language* FindLanguage(std::string_view name);

// The entry of an extension (without the dot), its ASCII letters compared without case; null
// when no language has it.
const LanguageExtension* FindLanguageExtension(std::string_view extension);
const Language* FindLanguageByExtension(std::string_view extension);

// The language of a whole file name ("Makefile", "CMakeLists.txt"), ASCII letters compared
// without case; null when there is none.
const Language* FindLanguageByFileName(std::string_view fileName);

// The program that a first line "#!..." runs: the last part of its path, or with env the first
// word after env's options and settings (env -S splits the rest into words); empty when the
// line is no "#!" line or names none.
std::string_view InterpreterOf(std::string_view firstLine);

// The language whose interpreter the first line names: exactly, or else without a version at
// its end (python3.11, perl5.36); null when there is none.
const Language* FindLanguageByInterpreter(std::string_view firstLine);

// The list that tallix-cli --languages prints: a line per language with its name, its
// extensions and file names, and its comment markers.
void WriteLanguageList(std::ostream& out);
