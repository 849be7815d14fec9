#include "run/TypeNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

TEST(GetTypeNameTest, NamesKnownExtensionsWithoutRegardToCase) {
    EXPECT_EQ(GetTypeName("main.c"), "C source file");
    EXPECT_EQ(GetTypeName("MAIN.CPP"), "C++ source file");
    EXPECT_EQ(GetTypeName("util.h"), "C header file");
    EXPECT_EQ(GetTypeName("util.Hpp"), "C++ header file");
    EXPECT_EQ(GetTypeName("App.java"), "Java source file");
    EXPECT_EQ(GetTypeName("schema.sql"), "SQL script");
    EXPECT_EQ(GetTypeName("Form1.frm"), "Visual Basic form");
    EXPECT_EQ(GetTypeName("Thing.cls"), "Visual Basic class module");
    EXPECT_EQ(GetTypeName("run.py"), "Python script");
}

TEST(GetTypeNameTest, EveryExtensionOfTheCountingTableHasAName) {
    for (const char* ext :
         {"cpp", "c",   "h",   "txt",  "wri", "tli", "tlh", "rc",  "dsw", "hpj", "htm", "html",
          "cxx", "hpp", "def", "java", "frm", "bas", "ctl", "cls", "asp", "jsp", "sql"}) {
        const std::string ownName = std::string(ext) + " file";
        const std::string name = GetTypeName(std::string("x.") + ext);
        EXPECT_FALSE(name.size() == ownName.size() &&
                     std::equal(name.begin(), name.end(), ownName.begin(),
                                [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
            << ext << " falls back to " << name;
    }
}

TEST(GetTypeNameTest, OtherExtensionsAndNamesWithoutOne) {
    EXPECT_EQ(GetTypeName("data.xyz"), "XYZ file");
    EXPECT_EQ(GetTypeName("data.Tar-Gz"), "TAR-GZ file");
    EXPECT_EQ(GetTypeName("a.*"), "* file");
    EXPECT_EQ(GetTypeName("Makefile"), "File");
    EXPECT_EQ(GetTypeName("odd."), "File");
    // Only the last extension of the file name counts, never a dot in a folder above it.
    EXPECT_EQ(GetTypeName("/src/old.c/README"), "File");
    EXPECT_EQ(GetTypeName("/src/main.c.bak"), "BAK file");
    EXPECT_EQ(GetTypeName("/src/main.c"), "C source file");
}

}  // namespace
