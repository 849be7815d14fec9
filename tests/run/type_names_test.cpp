/*
 * Checks how GetTypeName labels a file by the last extension of its name, ignoring case. Known
 * extensions have fixed names; the rest fall back to the extension in upper case plus "file". The
 * first test pins both kinds, the second makes sure that no listed extension ends in the fallback.
 */
#include "run/TypeNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace {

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
    // The list is written out by hand, so an extension added to the counting table must be added
    // here too.
    for (const char* ext :
         {"cpp", "c",   "h",   "txt",  "wri", "tli", "tlh", "rc",  "dsw", "hpj", "htm", "html",
          "cxx", "hpp", "def", "java", "frm", "bas", "ctl", "cls", "asp", "jsp", "sql"}) {
        const std::string ownName = std::string(ext) + " file";
        const std::string name = GetTypeName(std::string("x.") + ext);
        // For txt the fallback would be "TXT file", equal to "txt file" but for case. Sizes are
        // compared first because std::equal reads as many characters from ownName as name has.
        EXPECT_FALSE(name.size() == ownName.size() &&
                     std::equal(name.begin(), name.end(), ownName.begin(),
                                [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
            << ext << " falls back to " << name;
    }
}

}  // namespace
