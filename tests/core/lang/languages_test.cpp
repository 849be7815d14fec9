// The table of languages: the classic extensions as they have always been named, the lookups by
// extension, whole file name and "#!" line, and the list that tallix-cli --languages prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "core/lang/Languages.h"
#include "core/run/KnownExtensions.h"

namespace {

// Results are compared by address, so a lookup has to return the table's own entry and not a copy
// of it.
const Language* Named(std::string_view name) { return FindLanguage(name); }

// The classic mode reads its type names and icons from the table: each extension it has always
// known is there, marked classic, with the same name and icon.
TEST(Languages, HoldEveryClassicExtensionWithItsTypeNameAndIcon) {
    // This direction finds classic extensions that are missing or changed; the second loop finds
    // entries marked classic that should not be.
    for (const KnownExtension& known : KnownExtensions()) {
        const LanguageExtension* entry = FindLanguageExtension(known.extension);
        ASSERT_NE(entry, nullptr) << known.extension;
        EXPECT_TRUE(entry->classic) << known.extension;
        EXPECT_EQ(entry->typeName, known.typeName) << known.extension;
        EXPECT_EQ(entry->iconFamily, known.iconFamily) << known.extension;
    }
    // And no other: a new extension shows its language's type name.
    std::set<std::string_view> classic;
    // The set holds views and not copies, so the extension texts must outlive it.
    for (const KnownExtension& known : KnownExtensions()) classic.insert(known.extension);
    for (const LanguageExtension& entry : LanguageExtensions()) {
        if (entry.classic) {
            EXPECT_TRUE(classic.count(entry.extension)) << entry.extension;
        } else {
            // An extension refers to its language by position in Languages(), so reordering that
            // table without renumbering would give the wrong type name here.
            const Language& language = Languages()[entry.language];
            EXPECT_EQ(entry.typeName, language.typeName) << entry.extension;
            EXPECT_EQ(entry.iconFamily, language.iconFamily) << entry.extension;
        }
    }
}

TEST(Languages, AreSortedAndIndexedAsTheLookupsNeed) {
    const auto languages = Languages();
    for (std::size_t k = 0; k < languages.size(); ++k) {
        // The stored index must equal the position, because extensions and embeddings both name a
        // language by number.
        EXPECT_EQ(languages[k].index, k);
        for (const EmbedRule& embed : languages[k].embeddings) {
            // The bound is asserted, not just expected, because the next line uses the number as a
            // subscript.
            ASSERT_LT(embed.inner, languages.size()) << languages[k].name;
            // Embedding goes one level deep: a language used inside another may not embed a third.
            EXPECT_TRUE(languages[embed.inner].embeddings.empty()) << languages[k].name;
        }
    }
    const auto extensions = LanguageExtensions();
    for (std::size_t k = 1; k < extensions.size(); ++k) {
        // Strictly less, so a duplicate extension fails as well as one out of order. Starting at 1
        // leaves no pair to compare in a table of one entry.
        EXPECT_LT(extensions[k - 1].extension, extensions[k].extension);
    }
}

// Every icon family the table names is one of the window's own icons.
TEST(Languages, NameOnlyIconsThatExist) {
    const std::filesystem::path icons = TALLIX_TEST_SOURCE_DIR "/../gui/res/filetypes";
    for (const LanguageExtension& entry : LanguageExtensions()) {
        // An empty family means the extension names no icon, so there is no file to look for.
        if (entry.iconFamily.empty()) continue;
        EXPECT_TRUE(std::filesystem::exists(icons / (std::string(entry.iconFamily) + ".svg")))
            << entry.extension << ": " << entry.iconFamily;
    }
}

TEST(Languages, AreFoundByExtensionWithoutRegardToCase) {
    struct Case {
        const char* extension;
        const char* language;  // null: none
    };
    // Extensions are given without their dot and must match whole: "pyy" does not fall back to
    // "py", and "c.bak" is not cut down to "c" or "bak".
    const Case cases[] = {
        {"py", "Python"}, {"PY", "Python"}, {"Py", "Python"}, {"cc", "C++"},
        {"hh", "C++"},    {"rs", "Rust"},   {"sql", "SQL"},   {"frm", "Visual Basic"},
        {"", nullptr},    {"p y", nullptr}, {"pyy", nullptr}, {"c.bak", nullptr},
    };
    for (const Case& c : cases) {
        const Language* found = FindLanguageByExtension(c.extension);
        EXPECT_EQ(found, c.language ? Named(c.language) : nullptr) << c.extension;
    }
    // An overlong extension must simply find nothing, however the lookup folds case.
    EXPECT_EQ(FindLanguageByExtension(std::string(100, 'c')), nullptr);
}

// The whole name counts, not its beginning: "Makefile.am" has an entry of its own, while
// "Makefile.old" finds nothing despite starting with a known name.
TEST(Languages, AreFoundByWholeFileName) {
    EXPECT_EQ(FindLanguageByFileName("Makefile"), Named("Makefile"));
    EXPECT_EQ(FindLanguageByFileName("makefile"), Named("Makefile"));
    EXPECT_EQ(FindLanguageByFileName("GNUmakefile"), Named("Makefile"));
    EXPECT_EQ(FindLanguageByFileName("CMakeLists.txt"), Named("CMake"));
    EXPECT_EQ(FindLanguageByFileName("Dockerfile"), Named("Dockerfile"));
    EXPECT_EQ(FindLanguageByFileName("Makefile.am"), Named("Automake"));
    EXPECT_EQ(FindLanguageByFileName("Makefile.old"), nullptr);
    EXPECT_EQ(FindLanguageByFileName(""), nullptr);
}

TEST(Languages, AreFoundByTheInterpreterOfAHashBangLine) {
    struct Case {
        const char* firstLine;
        const char* interpreter;
        const char* language;  // null: none
    };
    // After env, options and assignments are passed over to reach the program: "-i PATH=/bin perl
    // -w" gives "perl", and "-u" takes HOME with it, leaving "ruby". The interpreter keeps its
    // version, as in "python3.11", yet the language is found without one. The "#!" must open the
    // line unbroken, so "# !/bin/sh" gives nothing.
    const Case cases[] = {
        {"#!/bin/sh", "sh", "Shell"},
        {"#! /bin/bash -e", "bash", "Shell"},
        {"#!/usr/bin/env python3", "python3", "Python"},
        {"#!/usr/bin/python3.11", "python3.11", "Python"},
        {"#!/usr/bin/env -S node --experimental-modules", "node", "JavaScript"},
        {"#!/usr/bin/env -i PATH=/bin perl -w", "perl", "Perl"},
        {"#!/usr/bin/env -u HOME ruby", "ruby", "Ruby"},
        {"#!/usr/bin/perl5.36\r\n", "perl5.36", "Perl"},
        {"#!/usr/local/bin/lua5.4", "lua5.4", "Lua"},
        {"#!/usr/bin/env", "", nullptr},
        {"#!", "", nullptr},
        {"#!/usr/bin/unknown-shell", "unknown-shell", nullptr},
        {"# !/bin/sh", "", nullptr},
        {"/bin/sh", "", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterpreterOf(c.firstLine), c.interpreter) << c.firstLine;
        // This lookup takes the whole first line, not the interpreter cut out of it above.
        const Language* found = FindLanguageByInterpreter(c.firstLine);
        EXPECT_EQ(found, c.language ? Named(c.language) : nullptr) << c.firstLine;
    }
}

TEST(Languages, ListEachLanguageWithItsFilesAndComments) {
    std::ostringstream out;
    WriteLanguageList(out);
    const std::string list = out.str();
    std::istringstream lines(list);
    std::string line;
    int count = 0;
    bool sawPython = false;
    while (std::getline(lines, line)) {
        // Every line is counted as a language, so a heading or blank line in the output would
        // break the comparison with the table below.
        ++count;
        // The space after the name keeps a longer name that begins with "Python" from being taken
        // for it.
        if (line.rfind("Python ", 0) == 0) {
            sawPython = true;
            EXPECT_NE(line.find("*.py"), std::string::npos) << line;
            EXPECT_NE(line.find("#!python3"), std::string::npos) << line;
            EXPECT_NE(line.find(" # "), std::string::npos) << line;
            EXPECT_NE(line.find("\"\"\" \"\"\""), std::string::npos) << line;
        }
        // The parts that other entries share are no languages of their own.
        EXPECT_EQ(line.rfind("C family", 0), std::string::npos);
    }
    EXPECT_TRUE(sawPython) << list;
    int listed = 0;
    for (const Language& language : Languages()) {
        // The sum adds 1 for a language reachable by extension, file name or interpreter, and 0
        // for a shared part that has none of these and so must not be printed.
        listed += !language.extensions.empty() || !language.fileNames.empty() ||
                  !language.interpreters.empty();
    }
    EXPECT_EQ(count, listed);
    // Equal counts alone would also pass if the table had lost most of its entries, so a lower
    // bound is set too.
    EXPECT_GE(listed, 200);
    // Embedded code is listed in parentheses: first the marks that enclose it, then the comment
    // marks that hold inside them.
    EXPECT_NE(list.find("(<% %>: ' rem)"), std::string::npos) << list;
}

}  // namespace
