/*
 * Checks how a file's displayed type name is derived from its extension, its whole name or its
 * "#!" line, and that the tables behind it agree. The extension tests walk the counting table and
 * the known extensions, comparing each entry with what GetTypeName, FindKnownExtension and
 * DefaultPattern give for it. The last test runs the choose, count and name steps in that order
 * and compares the result with the name the lookups give.
 */
#include "core/run/TypeNames.h"

#include "core/text/AsciiText.h"
#include "core/engine/CountFile.h"
#include "core/engine/ExtensionTable.h"
#include "core/engine/FileKind.h"
#include "core/run/KnownExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

// Case is ignored when looking an extension up, and "odd.", with nothing after its dot, is named
// like a file without an extension.
TEST(GetTypeNameTest, NamesByTheExtensionOfTheFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"main.c", "C source file"},
        {"MAIN.CPP", "C++ source file"},
        {"util.h", "C header file"},
        {"util.Hpp", "C++ header file"},
        {"App.java", "Java source file"},
        {"schema.sql", "SQL script"},
        {"Form1.frm", "Visual Basic form"},
        {"Thing.cls", "Visual Basic class module"},
        {"run.py", "Python script"},
        // Any other extension in upper case, and "File" without one.
        {"data.xyz", "XYZ file"},
        {"data.Tar-Gz", "TAR-GZ file"},
        {"a.*", "* file"},
        {"Makefile", "File"},
        {"odd.", "File"},
        // Only the last extension of the file name counts, never a dot in a folder above it.
        {"/src/old.c/README", "File"},
        {"/src/main.c.bak", "BAK file"},
        {"/src/main.c", "C source file"},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(GetTypeName(name), type) << name;
}

TEST(GetTypeNameTest, EveryExtensionOfTheCountingTableHasAName) {
    const ExtensionTable kinds = MakeExtensionTable();
    for (std::size_t i = 0; i < kinds.Size(); ++i) {
        const std::string& ext = kinds.Extension(i);
        // "x.*" is named "* file", which is the fallback form itself, so this entry would fail the
        // check below.
        if (ext == "*") continue;
        const std::string ownName = ext + " file";
        const std::string name = GetTypeName("x." + ext);
        // The fallback is the extension in upper case, hence the comparison without case. The
        // sizes must be compared first, since std::equal reads as many characters from ownName as
        // name has: "C source file" has 13, "c file" only 6.
        EXPECT_FALSE(name.size() == ownName.size() &&
                     std::equal(name.begin(), name.end(), ownName.begin(),
                                [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
            << ext << " falls back to " << name;
    }
}

TEST(GetTypeNameTest, EachKnownExtensionGivesItsName) {
    for (const KnownExtension& known : KnownExtensions()) {
        const std::string ext(known.extension);
        // An entry with an empty typeName expects the fallback, the extension in upper case
        // followed by " file".
        const std::string expected =
            known.typeName.empty() ? ToUpperAscii(ext) + " file" : std::string(known.typeName);
        EXPECT_EQ(GetTypeName("x." + ToUpperAscii(ext)), expected) << ext;
    }
}

TEST(KnownExtensionsTest, OneEntryAnExtensionInLowerCase) {
    std::set<std::string_view> seen;
    for (const KnownExtension& known : KnownExtensions()) {
        EXPECT_TRUE(seen.insert(known.extension).second) << known.extension << " twice";
        EXPECT_EQ(ToLowerAscii(known.extension), known.extension);
        // Comparing addresses shows that the lookup ends at this very entry, not at another one
        // with equal text.
        EXPECT_EQ(FindKnownExtension(ToUpperAscii(known.extension)), &known) << known.extension;
    }
    EXPECT_EQ(FindKnownExtension("xyz"), nullptr);
    EXPECT_EQ(FindKnownExtension(""), nullptr);
}

TEST(KnownExtensionsTest, TheDefaultPatternIsEveryKindWithAClassifier) {
    // A multiset keeps repeats, so an extension listed twice in the pattern counts 2 and fails the
    // check for 1.
    std::multiset<std::string> inPattern;
    std::stringstream pattern(DefaultPattern());
    for (std::string item; std::getline(pattern, item, ';');) {
        // Searching backwards from position 0 can match only at the start, so substr(2) below
        // drops exactly the "*.".
        ASSERT_EQ(item.rfind("*.", 0), 0u) << item;
        inPattern.insert(item.substr(2));
    }
    const ExtensionTable kinds = MakeExtensionTable();
    std::size_t nWithClassifier = 0;
    for (std::size_t i = 0; i < kinds.Size(); ++i) {
        const bool bOwn = HasOwnClassifier(kinds.Code(i));
        nWithClassifier += bOwn;
        EXPECT_EQ(inPattern.count(kinds.Extension(i)), bOwn ? 1u : 0u) << kinds.Extension(i);
    }
    // The loop asks only about extensions of the counting table; the equal sizes also rule out a
    // pattern item that the table does not have.
    EXPECT_EQ(inPattern.size(), nWithClassifier);
}

// The classic mode's default pattern, as it has always been written: the window shows it and
// reports may quote it.
TEST(KnownExtensionsTest, TheDefaultPatternKeepsItsClassicOrder) {
    EXPECT_EQ(DefaultPattern(),
              "*.c;*.cpp;*.cxx;*.h;*.hpp;*.tli;*.tlh;*.java;*.jsp;*.frm;*.bas;*.ctl;*.cls;*.asp;"
              "*.sql");
    // The others follow by extension.
    const auto known = KnownExtensions();
    // The classic pattern has 15 items, at indexes 0 to 14, which are free of the ordering. The
    // first pair compared is therefore 15 and 16.
    for (std::size_t k = 16; k < known.size(); ++k) {
        EXPECT_LT(known[k - 1].extension, known[k].extension) << known[k].extension;
    }
}

// A run names a file's type from what choosing its counting found, without a lookup of its own:
// the same name as the lookups give, in each mode. The first line is the file's text, for the
// name without an extension that a "#!" line decides.
TEST(TypeNameOfChoiceTest, NamesAsTheLookupsDo) {
    struct Case {
        const char* name;
        const char* firstLine;
        const char* classic;
        const char* languages;
    };
    // The last row shows that an extension wins over a "#!" line: run.sh stays a shell script
    // although its text names python3.
    const Case cases[] = {
        {"main.c", "", "C source file", "C source file"},
        {"x.HH", "", "C++ header file", "C++ header file"},
        {"Makefile", "", "File", "Makefile"},
        {"/src/CMakeLists.txt", "", "Text document", "CMake script"},
        {"tool.pyw", "", "PYW file", "Python script"},
        {"page.shtml", "", "SHTML file", "SHTML file"},
        {"data.xyz", "", "XYZ file", "XYZ file"},
        {"run", "#!/usr/bin/env python3\nprint(1)\n", "File", "Python script"},
        {"run", "plain text\n", "File", "File"},
        {"run.sh", "#!/usr/bin/env python3\n", "Shell script", "Shell script"},
    };
    const ExtensionTable kinds = MakeExtensionTable();
    for (const Case& c : cases) {
        for (const CountMode mode : {CountMode::kClassic, CountMode::kLanguages}) {
            // Only the name is known here, so the text can decide a type only after CountChosen
            // has had the reader; naming "run" before that would miss its "#!" line.
            CountChoice choice = ChooseCounting(c.name, kinds, mode);
            CTextReader reader{std::string_view(c.firstLine)};
            std::vector<std::int64_t> suspicious;
            CountChosen(choice, reader, MixedLineMethod::kBoth, suspicious);
            // Starting from old text shows that AssignTypeName replaces the string instead of
            // adding to it.
            std::string fromChoice = "stale";
            AssignTypeName(fromChoice, c.name, mode, choice);
            const char* expected = mode == CountMode::kClassic ? c.classic : c.languages;
            EXPECT_EQ(fromChoice, expected) << c.name << " " << c.firstLine;
            std::string fromLookups;
            // The language is passed on only where neither the file name nor the extension
            // decided, as for "run"; otherwise null leaves the lookups to find the name
            // themselves.
            const Language* firstLine =
                choice.fileNameLanguage || choice.extension ? nullptr : choice.language;
            AssignTypeName(fromLookups, c.name, mode, firstLine);
            EXPECT_EQ(fromLookups, expected) << c.name << " " << c.firstLine;
        }
    }
}

}  // namespace

