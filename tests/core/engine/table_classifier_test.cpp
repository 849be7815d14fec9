// The table's classifier: the tricky cases of each kind of rule, the annotated files of
// tests/fixtures/languages, and the streaming classifier held to the whole-line judging on every
// search path with the windows' seams everywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "Printers.h"
#include "TableLineCount.h"
#include "TempFolder.h"
#include "core/engine/TableClassifier.h"
#include "core/fs/Paths.h"
#include "core/text/AsciiText.h"

namespace {

struct CodeComment {
    std::int64_t nCode;
    std::int64_t nComment;
    friend bool operator==(const CodeComment&, const CodeComment&) = default;
};

std::ostream& operator<<(std::ostream& os, const CodeComment& c) {
    return os << c.nCode << " code, " << c.nComment << " comment";
}

struct TableCase {
    const char* language;
    std::vector<std::string> lines;  // written with a line feed after each
    CodeComment byMethod[3];
};

// Each kind of rule, with the cases that tell a right reading from a near miss.
const TableCase kCases[] = {
    // Nesting: Rust's and Haskell's block comments nest, C's do not.
    {"Rust", {"/* a /* b */ still", "comment */ x;"}, {{1, 1}, {1, 2}, {0, 2}}},
    {"C", {"/* a /* b */ x;"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Haskell", {"{- a {- b -}", "c -} main = 1", "-- d"}, {{1, 2}, {1, 3}, {0, 3}}},
    {"SQL", {"/* a /* b */ c */ select 1;"}, {{1, 0}, {1, 1}, {0, 1}}},
    // Escapes: a backslash keeps a quote in the string, a doubled quote stands for itself.
    {"C", {R"(s = "a\" // b";)"}, {{1, 0}, {1, 0}, {1, 0}}},
    {"C", {R"(s = "a\\"; // b)"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Visual Basic", {R"(s = "it ""'s"" fine" ' note)"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"SQL", {"select 'it''s -- no' -- yes"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"SQL", {R"(select "a--b" from t;)"}, {{1, 0}, {1, 0}, {1, 0}}},
    // A character literal holds what follows its escape up to its closing quote, or the bytes of
    // one character, comment markers too; one that would close too far on is no literal.
    {"C++",
     {"c = '\\//';", "d = '\\12345678//';", "e = '\\123456789//';"},
     {{3, 0}, {3, 1}, {2, 1}}},
    {"C", {"c = '\\/*';", "d = 1; */"}, {{2, 0}, {2, 0}, {2, 0}}},
    {"Crystal", {"c = '\\#'", "d = '\xc3#'"}, {{2, 0}, {2, 0}, {2, 0}}},
    // A string that may not span lines ends at the line's end, unless an escape takes it.
    {"Python", {"s = 'open", "# c"}, {{1, 1}, {1, 1}, {1, 1}}},
    {"Python", {"s = 'open\\", "# not c'"}, {{2, 0}, {2, 0}, {2, 0}}},
    // Raw and verbatim strings: nothing inside escapes or comments.
    {"Rust", {R"--(s = r#"a "# b" // c"#; // d)--"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Rust", {R"--(s = r##"a "# // "##;)--"}, {{1, 0}, {1, 0}, {1, 0}}},
    {"Rust", {"s = r\"", "// in string", "\";"}, {{3, 0}, {3, 0}, {3, 0}}},
    {"C#", {R"(s = @"C:\dir\" + x; // c)"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"C#", {R"(s = @"a ""b"" // c" ;)"}, {{1, 0}, {1, 0}, {1, 0}}},
    {"C#", {"s = @\"line", "// in string\";"}, {{2, 0}, {2, 0}, {2, 0}}},
    {"Go", {"s := `a \\` // c"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Go", {"s := `", "// in string", "`"}, {{3, 0}, {3, 0}, {3, 0}}},
    {"JavaScript", {"s = `a ${x} \\` // b`; // c"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"C++", {R"--(s = R"x(a )" // b)x"; // c)--"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"C++", {R"--(s = R"(a)--", "// b", R"--()"; x)--"}, {{3, 0}, {3, 0}, {3, 0}}},
    // An R before a quote that is part of a word opens no raw string.
    {"C++", {R"--(s = FOOR"(" // c)--"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Lua", {"s = [==[ a ]] -- b ]==] -- c"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Lua", {"--[==[ a", "]] b ]==] x = 1"}, {{1, 1}, {1, 2}, {0, 2}}},
    {"Lua", {"--[ not a block", "x = 1"}, {{1, 1}, {1, 1}, {1, 1}}},
    // CMake's own modules write their documentation in a bracket comment of 71 '='.
    {"CMake",
     {"#[=======================================================================[.rst:", "FindFoo",
      "  set(X 1)", "#]=======================================================================]",
      "set(Y 2)"},
     {{1, 4}, {1, 4}, {1, 4}}},
    // A level of the opening's own character: only as many closes it.
    {"Janet", {"(def s ``a ` # b", "# c``) # d"}, {{2, 0}, {2, 1}, {1, 1}}},
    {"Janet", {"(def s ```a `` # b", "```) # d"}, {{2, 0}, {2, 1}, {1, 1}}},
    {"Janet", {"(def s `a` # d"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"SQL", {"select $$ -- a", "' $$ -- b"}, {{2, 0}, {2, 1}, {1, 1}}},
    {"SQL", {"do $body$ x $a$ -- y $body$;"}, {{1, 0}, {1, 0}, {1, 0}}},
    {"SQL", {"select $1 -- a"}, {{1, 0}, {1, 1}, {0, 1}}},
    // Character literals: a quote in one opens no string; Rust's lifetimes are none.
    {"C", {R"(c = '"'; // a)"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"C", {R"(c = '\''; /* a */)"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Rust", {"fn f<'a>(s: &'a str) -> char { 'x' } // c"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Rust", {"let c = '\\u{1F600}'; // c"}, {{1, 0}, {1, 1}, {0, 1}}},
    // Documentation strings: a string statement of its own is comment, any other string code.
    {"Python",
     {"def f():", "    \"\"\"Doc.", "", "    More.\"\"\"", "    return 1"},
     {{2, 2}, {2, 2}, {2, 2}}},
    {"Python", {"x = \"\"\"", "text", "\"\"\""}, {{3, 0}, {3, 0}, {3, 0}}},
    {"Python", {"\"\"\"a", "b\"\"\".strip()"}, {{2, 0}, {2, 0}, {2, 0}}},
    {"Python", {"'''One line.'''  # c", "x = 1"}, {{1, 1}, {1, 1}, {1, 1}}},
    {"Python", {"\"\"\"never closed", "more"}, {{0, 2}, {0, 2}, {0, 2}}},
    // A prefix takes the character after it, quote or comment marker: Erlang's $", Prolog's 0'%.
    {"Erlang", {"X = [$\", $%]. % c"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Erlang", {"C = $\\\".", "% c"}, {{1, 1}, {1, 1}, {1, 1}}},
    {"Erlang", {"A = $", "\"s\" % c"}, {{2, 0}, {2, 1}, {1, 1}}},
    {"Prolog", {"X = 0'%. % c"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Shell", {"echo don\\'t # c", "echo \"\\\"\" \\\" # c"}, {{2, 0}, {2, 2}, {0, 2}}},
    {"Fish", {"echo it\\'s # c"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Clojure", {"(str \\\" \\;) ; c"}, {{1, 0}, {1, 1}, {0, 1}}},
    // Elixir's documentation is a string after a documentation attribute alone.
    {"Elixir", {"  @moduledoc \"\"\"", "  Text.", "", "  \"\"\""}, {{0, 3}, {0, 3}, {0, 3}}},
    {"Elixir", {"@doc ~S\"\"\"", "a \\n b", "\"\"\"", "def f, do: 1"}, {{1, 3}, {1, 3}, {1, 3}}},
    {"Elixir", {"@moduledoc ~S'''", "a \"b\"", "'''"}, {{0, 3}, {0, 3}, {0, 3}}},
    {"Elixir", {"@doc \"One.\" # c", "@doc \"Two.\" <> x"}, {{1, 1}, {1, 1}, {1, 1}}},
    {"Elixir", {"x = @doc \"a\"", "@deprecated \"b\"", "@doc\"c\""}, {{3, 0}, {3, 0}, {3, 0}}},
    // The "#!" line is code; a "#!" on another line is a comment.
    {"Python", {"#!/usr/bin/env python3", "#!x"}, {{1, 1}, {1, 1}, {1, 1}}},
    {"Shell", {"#!/bin/sh", "echo $# ${#a} a#b # c"}, {{2, 0}, {2, 1}, {1, 1}}},
    // A comment marker inside a string is none.
    {"Shell", {"echo '# a' \"# b\" # c"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Ruby", {"puts \"#{x} # a\" # b"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Perl", {"print $#a; # b"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"TeX", {"50\\% done % c"}, {{1, 0}, {1, 1}, {0, 1}}},
    {"Makefile", {"a = \\# b # c \\", "still comment", "x: y"}, {{2, 1}, {2, 2}, {1, 2}}},
    // Visual Basic: ' anywhere outside strings, Rem as a word at the start, " _" goes on.
    {"Visual Basic",
     {"Rem note", "Remove x", "x = 1 ' c _", "  goes on", "y = 2"},
     {{3, 2}, {3, 3}, {2, 3}}},
    {"Visual Basic", {"REM a _", "b"}, {{0, 2}, {0, 2}, {0, 2}}},
    {"Batch", {"@echo off", "rem a", "@REM b", ":: c", "echo rem d"}, {{2, 3}, {2, 3}, {2, 3}}},
    // Comments only at the start of a line, or at its very start.
    {"INI", {"; a", "k = v ; b", "  # c"}, {{1, 2}, {1, 2}, {1, 2}}},
    {"Perl", {"=pod", "x", " =cut", "=cut", "print 1;"}, {{1, 4}, {1, 4}, {1, 4}}},
    {"Ruby", {"x = 1", " =begin", "=begin", "y", "=end"}, {{2, 3}, {2, 3}, {2, 3}}},
    // Embeddings: Visual Basic in ASP's <% %>, HTML outside; Java in JSP's; PHP's ?> after //.
    {"Active Server Page",
     {"<html><!-- a -->", "<% ' b %><p>it's</p>", "<%", "x = \"%>\"", "' c"},
     {{5, 0}, {5, 2}, {3, 2}}},
    {"Java Server Page",
     {"<%-- a", "b --%>", "<% int x; // c %> <!-- d -->", "%>"},
     {{2, 2}, {2, 3}, {1, 3}}},
    {"PHP",
     {"<p>x</p>", "<?php // a ?> <b>", "<?php", "# c", "#[Attr] $x;"},
     {{4, 1}, {4, 2}, {3, 2}}},
    {"HTML", {"<SCRIPT>", "// a", "</script> <!-- b", "-->"}, {{1, 3}, {1, 3}, {1, 3}}},
    // Quotes inside comments, after code and over lines, open nothing after them; a comment and
    // the line it ends may be longer than a block of the search.
    {"C",
     {"x = 1; /* it's", " \"still\" comment", " */ y = \"a\"; // z"},
     {{2, 1}, {2, 3}, {0, 3}}},
    {"C++", {"// it's \"odd", "s = \"a\"; // b's", "t = 'c';"}, {{2, 1}, {2, 2}, {1, 2}}},
    {"Python", {"x = 1  # it's", "# don't \"", "y = 'a'"}, {{2, 1}, {2, 2}, {1, 2}}},
    {"JavaScript", {"/* a */ /* b */", "/* c */ x /* d", "*/", "/**/"}, {{1, 3}, {1, 4}, {0, 4}}},
    {"C", {"int a; // " + std::string(70, 'x') + " it's", "b = \"x\";"}, {{2, 0}, {2, 1}, {1, 1}}},
    {"C",
     {"/* " + std::string(70, 'x') + " it's", std::string(70, '*'), "", "*/ c = '\"';"},
     {{1, 2}, {1, 3}, {0, 3}}},
    {"C", {"a = '/'; /* b */ c = \"/*\"; // d", "e = 1;"}, {{2, 0}, {2, 1}, {1, 1}}},
    // Nothing but delimiters is code.
    {"Active Server Page", {"<%", "%>"}, {{2, 0}, {2, 0}, {2, 0}}},
    // Here-documents: their lines are code whatever quotes or comment markers they hold, up to a
    // line that is their word alone; blank lines stay blank, and one never closed is dropped.
    {"Shell", {"cat <<EOF", "don't # a", "", "EOF", "# b"}, {{3, 1}, {3, 1}, {3, 1}}},
    {"Shell",
     {"cat << 'A'", "# a", "A", "cat <<\\B", "# b", "B", "cat <<\"C\" # c", "'", "C"},
     {{9, 0}, {9, 1}, {8, 1}}},
    {"Shell", {"cat <<A >f <<'B' # c", "# a", "A", "# b", "B", "# d"}, {{5, 1}, {5, 2}, {4, 2}}},
    {"Shell", {"cat <<EOF", "# a", "", "x"}, {{3, 0}, {3, 0}, {3, 0}}},
    // The closing line of <<- may be indented by tabs, and that of << not at all.
    {"Shell", {"\tcat <<-EOF", "\t# a", "\tEOF", "# b"}, {{3, 1}, {3, 1}, {3, 1}}},
    {"Shell", {"cat <<-EOF", "  EOF", "# a", "EOF", "# b"}, {{4, 1}, {4, 1}, {4, 1}}},
    {"Shell", {"cat <<EOF", "\tEOF", "EOF ", "# a", "EOF", "# b"}, {{5, 1}, {5, 1}, {5, 1}}},
    // Shifts, here-strings, a << in a string and a word over the limit open nothing.
    {"Shell",
     {"echo $((1 << 2)) $((x<<y)) $(( a << b )) # a", "cat <<<EOF # b", "echo \"<<EOF\" # c",
      "cat <<" + std::string(41, 'W') + " # d", "# e"},
     {{4, 1}, {4, 5}, {0, 5}}},
    {"Shell",
     {"cat <<" + std::string(40, 'W'), "# a", std::string(40, 'W'), "# b"},
     {{3, 1}, {3, 1}, {3, 1}}},
    {"Ruby", {"x = <<~EOS.strip # a", "  don't # b", "  EOS", "# c"}, {{3, 1}, {3, 2}, {2, 2}}},
    {"Ruby", {"f(<<-'A', <<B)", "#{x}", "  A", "# b", "  B", "B", "# c"}, {{6, 1}, {6, 1}, {6, 1}}},
    {"Ruby",
     {"class << self # a", "a<<b # b", "a << \"x\" # c", "arr<<'y' # d", "1<<2 # e"},
     {{5, 0}, {5, 5}, {0, 5}}},
    {"Perl",
     {"print <<~EOT, <<'RAW'; # a", "  $x # b", "  EOT", "# c", "RAW", "# d"},
     {{5, 1}, {5, 2}, {4, 2}}},
    // A quoted word that begins with white space is closed by a line that begins with it.
    {"Perl", {"warn <<\"  EOT\";", "EOT", "  EOT", "# c"}, {{3, 1}, {3, 1}, {3, 1}}},
    // Perl takes blanks before a quoted word only.
    {"Perl", {"print << \"EOT\", 1 << 2;", "# a", "EOT", "# b"}, {{3, 1}, {3, 1}, {3, 1}}},
    {"Perl",
     {"print <<EOT;", "  EOT", "# c", "EOT", "my $n = 1 << 2; # d"},
     {{5, 0}, {5, 1}, {4, 1}}},
    // PHP's closing identifier may be indented and followed by code, but not by a word.
    {"PHP",
     {"<?php", "$a = <<<'SQL'", "  /* not */ x", "  SQL . f(); // c", "# d"},
     {{4, 1}, {4, 2}, {3, 2}}},
    {"PHP", {"<?php", "$b = <<< \"EOT\"", "EOTX ?> // a", "EOT;", "?>"}, {{5, 0}, {5, 0}, {5, 0}}},
    {"PHP", {"<?php", "$c = $d <<<EOT; // a", "# b"}, {{2, 1}, {2, 2}, {1, 2}}},
    {"HCL", {"policy = <<-EOT", "  # not a comment", "  EOT", "# c"}, {{3, 1}, {3, 1}, {3, 1}}},
    {"Dockerfile", {"RUN <<EOF", "# in the script", "EOF", "# c"}, {{3, 1}, {3, 1}, {3, 1}}},
    {"Crystal", {"x = <<-EOS # a", "  # b", "  EOS", "# c"}, {{3, 1}, {3, 2}, {2, 2}}},
    // A language that holds no code counts none; one without comments counts only code.
    {"Text", {"# a", "b"}, {{0, 0}, {0, 0}, {0, 0}}},
    {"JSON", {"{\"a\": \"// b\",", " \"c\": 1}"}, {{2, 0}, {2, 0}, {2, 0}}},
};

std::string Join(const std::vector<std::string>& lines, const char* lineEnd = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + lineEnd;
    return text;
}

const Language& LanguageNamed(const char* name) {
    const Language* language = FindLanguage(name);
    EXPECT_NE(language, nullptr) << name;
    return language ? *language : Languages()[0];
}

// Counts text in every way the reader serves it and checks each against the whole-line judging,
// which it returns.
FileStats ExpectStreamedAsWhole(const Language& language, std::string_view text,
                                MixedLineMethod method) {
    const FileStats whole = CountTableWholeLines(language, text, method);
    for (const ScanPath path : RunnableScanPaths()) {
        CTextReader inPlace(text);
        EXPECT_EQ(CountLanguageLines(language, inPlace, method, path), whole)
            << language.name << ", " << ScanPathName(path) << ", in place:\n"
            << text;
        for (const std::size_t pieceBytes : {std::size_t{1}, std::size_t{7}, std::size_t{200}}) {
            CTextReader pieces(text, 200, pieceBytes);
            EXPECT_EQ(CountLanguageLines(language, pieces, method, path), whole)
                << language.name << ", " << ScanPathName(path) << ", pieces of " << pieceBytes
                << ":\n"
                << text;
        }
    }
    return whole;
}

TEST(TableClassifier, CountsEachKindOfRule) {
    for (const TableCase& c : kCases) {
        const Language& language = LanguageNamed(c.language);
        const std::string text = Join(c.lines);
        for (const MixedLineMethod method : kMixedLineMethods) {
            CTextReader reader(text);
            const FileStats stats = CountLanguageLines(language, reader, method);
            EXPECT_EQ((CodeComment{stats.nCode, stats.nComment}), c.byMethod[NumberOf(method)])
                << c.language << ", method " << NumberOf(method) << ":\n"
                << text;
        }
    }
}

// Each case after enough lines that its own meet the seams of the windows and the blocks, with
// both line ends and without the last one.
TEST(TableClassifier, StreamsEachCaseAsTheWholeLineJudging) {
    for (const TableCase& c : kCases) {
        const Language& language = LanguageNamed(c.language);
        const std::string lead = Join(std::vector<std::string>(30, "x = 1"));
        for (const char* lineEnd : {"\n", "\r\n"}) {
            const std::string text = Join(c.lines, lineEnd);
            for (const MixedLineMethod method : kMixedLineMethods) {
                ExpectStreamedAsWhole(language, text, method);
                ExpectStreamedAsWhole(language, lead + text + lead, method);
                ExpectStreamedAsWhole(language, text.substr(0, text.size() - 1), method);
            }
        }
    }
}

// Texts made of the pieces that the rules look at, for every language of the table.
TEST(TableClassifier, StreamsScrambledTextAsTheWholeLineJudging) {
    const char* const pieces[] = {"/*",        "*/",     "//",       "\"",
                                  "'",         "\\",     "#",        "--",
                                  "\n",        "\r\n",   " ",        "\t",
                                  "x",         "abc",    "R\"(",     ")\"",
                                  "\"\"\"",    "'''",    "{-",       "-}",
                                  "<%",        "%>",     "<!--",     "-->",
                                  "$$",        "$a$",    "--[[",     "]]",
                                  "[==[",      "r#\"",   "\"#",      "@\"",
                                  "`",         "Rem ",   " _",       "<?php",
                                  "?>",        "\n=pod", "\n=cut\n", "<script>",
                                  "</script>", "'a'",    "'\\n'",    "\xc3\xa9",
                                  "(*",        "*)",     ";",        "%",
                                  "::",        "#!",     "\n\n",     "        x = 1;\n"};
    std::uint32_t random = 12345;
    const auto next = [&random] {
        random = random * 1103515245u + 12345u;
        return random >> 8;
    };
    for (int round = 0; round < 60; ++round) {
        std::string text;
        const std::size_t count = next() % 120;
        for (std::size_t k = 0; k < count; ++k) text += pieces[next() % std::size(pieces)];
        for (const Language& language : Languages()) {
            ExpectStreamedAsWhole(language, text, MixedLineMethodOf(static_cast<int>(next() % 3)));
            if (HasFailure()) return;
        }
    }
}

// Code whose lines mostly hold strings that close on them, which the blocks follow by pairing up
// quotes, among what may fool a pairing: escapes, quotes that other openings take, character
// literals holding a quote, comment markers inside and outside strings, the first byte of a marker
// without the rest ("/" in C), lines over many blocks.
TEST(TableClassifier, StreamsStringsOfCodeAsTheWholeLineJudging) {
    const char* const pieces[] = {"x",
                                  "abc",
                                  " ",
                                  "  ",
                                  "\"",
                                  "\"",
                                  "'",
                                  "'",
                                  "\\",
                                  "\\\\",
                                  "\\\"",
                                  "//",
                                  "/*",
                                  "*/",
                                  "#",
                                  "--",
                                  "\n",
                                  "\n",
                                  "\r\n",
                                  "R\"(",
                                  ")\"",
                                  "u8R\"",
                                  "r#\"",
                                  "\"#",
                                  "r\"",
                                  "b'",
                                  "'\"'",
                                  "'\\\"'",
                                  "\"\"\"",
                                  "'''",
                                  "`",
                                  "@\"",
                                  "$$",
                                  "'a'",
                                  "\"a // b\"",
                                  "'c # d'",
                                  "\"e\\\"f\"",
                                  "\"g\\\\\"",
                                  "\"it's\"",
                                  "/",
                                  "*",
                                  "a / b",
                                  "#include <a/b.h>",
                                  "'a \"b\" c'",
                                  "        x = \"s\";\n",
                                  "        y = 'q';\n"};
    std::uint32_t random = 54321;
    const auto next = [&random] {
        random = random * 1103515245u + 12345u;
        return random >> 8;
    };
    for (int round = 0; round < 40; ++round) {
        std::string text;
        const std::size_t count = next() % 400;
        for (std::size_t k = 0; k < count; ++k) text += pieces[next() % std::size(pieces)];
        for (const char* name :
             {"C", "C++", "Python", "JavaScript", "Rust", "C#", "Go", "Shell script"}) {
            const Language* language = FindLanguage(name);
            if (language == nullptr) continue;
            ExpectStreamedAsWhole(*language, text, MixedLineMethodOf(static_cast<int>(next() % 3)));
            if (HasFailure()) return;
        }
    }
}

// The first line of each annotated file (the second after a "#!" line): "counts: C/K C/K C/K blank
// B total T", the code and comment lines under methods 0, 1 and 2.
struct CAnnotation {
    CodeComment byMethod[3];
    std::int64_t nBlank;
    std::int64_t nTotal;
};

bool ParseAnnotation(const std::string& text, CAnnotation& annotation) {
    static const std::regex pattern(
        R"(counts: (\d+)/(\d+) (\d+)/(\d+) (\d+)/(\d+) blank (\d+) total (\d+))");
    std::smatch match;
    std::string firstLine = text.substr(0, text.find('\n'));
    if (firstLine.rfind("#!", 0) == 0) {
        const std::size_t second = firstLine.size() + 1;
        firstLine = text.substr(second, text.find('\n', second) - second);
    }
    if (!std::regex_search(firstLine, match, pattern)) return false;
    const auto number = [&](int k) { return std::stoll(match[k].str()); };
    for (int m = 0; m < 3; ++m) annotation.byMethod[m] = {number(1 + 2 * m), number(2 + 2 * m)};
    annotation.nBlank = number(7);
    annotation.nTotal = number(8);
    return true;
}

TEST(TableClassifier, CountsEachAnnotatedFileAsItsFirstLineSays) {
    const std::filesystem::path folder = TALLIX_TEST_SOURCE_DIR "/fixtures/languages";
    std::vector<bool> annotated(Languages().size());
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const Language* language = FindLanguageByFileName(name);
        if (language == nullptr) language = FindLanguageByExtension(ExtensionOfName(name));
        ASSERT_NE(language, nullptr) << name << " is in no language of the table";
        const std::string text = ReadBytes(entry.path());
        CAnnotation expected;
        ASSERT_TRUE(ParseAnnotation(text, expected)) << name << " has no counts on its first line";
        for (const MixedLineMethod method : kMixedLineMethods) {
            const FileStats stats = ExpectStreamedAsWhole(*language, text, method);
            EXPECT_EQ((CodeComment{stats.nCode, stats.nComment}),
                      expected.byMethod[NumberOf(method)])
                << name << " (" << language->name << "), method " << NumberOf(method);
            EXPECT_EQ(stats.nBlank, expected.nBlank) << name;
            EXPECT_EQ(stats.nTotal, expected.nTotal) << name;
        }
        // Counted from the file, as the run counts it.
        EXPECT_EQ(CountLanguageFile(*language, entry.path().string(), MixedLineMethod::kBoth),
                  CountTableWholeLines(*language, text, MixedLineMethod::kBoth))
            << name;
        annotated[language->index] = true;
    }
    // Every language that a file is found in by its name has a file counted by hand; the others
    // (the C family's shared rules, say) are reached only through the entries that are like them.
    for (const Language& language : Languages()) {
        if (!language.extensions.empty() || !language.fileNames.empty()) {
            EXPECT_TRUE(annotated[language.index]) << language.name << " has no annotated file";
        }
    }
}

// The classifier and the whole-line judging that it is held to count the text that the bytes hold:
// none of a binary file, a UTF-8 byte-order mark no part of the first line, UTF-16 decoded.
TEST(TableClassifier, CountsTheTextThatAFilesBytesHold) {
    using namespace std::string_literals;
    struct BytesCase {
        const char* language;
        std::string bytes;
        bool binary;
        std::int64_t nTotal, nCode, nComment;
    };
    const BytesCase cases[] = {
        {"C", "int a;\n\0// b\n"s, true, 0, 0, 0},
        {"C", "\xef\xbb\xbf// a\nint b;\n"s, false, 2, 1, 1},
        {"Python", "\xff\xfe#\0 \0c\0\n\0x\0\n\0"s, false, 2, 1, 1},
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        const FileStats whole =
            CountTableWholeLines(LanguageNamed(c.language), c.bytes, MixedLineMethod::kBoth);
        EXPECT_EQ(whole.bBinary, c.binary);
        EXPECT_EQ(whole.nSize, static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_EQ(whole.nTotal, c.nTotal);
        EXPECT_EQ((CodeComment{whole.nCode, whole.nComment}), (CodeComment{c.nCode, c.nComment}));
        for (const ScanPath path : RunnableScanPaths()) {
            CTextReader reader(c.bytes);
            EXPECT_EQ(
                CountLanguageLines(LanguageNamed(c.language), reader, MixedLineMethod::kBoth, path),
                whole);
        }
    }
}

TEST(TableClassifier, CountsAFileThatCannotBeOpenedAsZeros) {
    const CTempFolder folder;
    EXPECT_EQ(CountLanguageFile(LanguageNamed("Python"), (folder.Path() / "missing.py").string(),
                                MixedLineMethod::kBoth),
              FileStats{});
}

// A line of any length costs no more than the window: a long line in a comment, in a string
// and in code counts as a short one does.
TEST(TableClassifier, CountsLinesLongerThanTheWindow) {
    const std::string longText(600000, 'x');
    const std::string text =
        "/* " + longText + "\n*/ s = \"" + longText + "\"; // " + longText + "\n" + longText + "\n";
    CTextReader reader(text, 4096, 4096);
    const FileStats stats = CountLanguageLines(LanguageNamed("C"), reader, MixedLineMethod::kBoth);
    EXPECT_EQ(stats.nTotal, 3);
    EXPECT_EQ(stats.nCode, 2);
    EXPECT_EQ(stats.nComment, 2);
}

}  // namespace
