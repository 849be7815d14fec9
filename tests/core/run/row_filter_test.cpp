#include "core/run/RowFilter.h"

#include <gtest/gtest.h>

#include <string>

#include "core/fs/Paths.h"

namespace {

struct ContainsCase {
    const char* pattern;
    const char* text;
    bool contains;
};

class ContainsWildcardTest : public testing::TestWithParam<ContainsCase> {};

TEST_P(ContainsWildcardTest, FindsThePatternAnywhere) {
    const ContainsCase& c = GetParam();
    EXPECT_EQ(ContainsWildcard(c.pattern, c.text), c.contains)
        << "'" << c.pattern << "' in '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ContainsWildcardTest,
    testing::Values(
        // Plain text, anywhere, ASCII case ignored.
        ContainsCase{"net", "drivers/net/e1000", true}, ContainsCase{"NET", "Ethernet", true},
        ContainsCase{"e1000e", "e1000", false}, ContainsCase{"", "anything", true},
        ContainsCase{"x", "", false},
        // A part found again after a false start.
        ContainsCase{"aab", "aaab", true}, ContainsCase{"abab", "ababab", true},
        ContainsCase{"abc", "ababd", false},
        // '*' any run, '?' one character.
        ContainsCase{"*.c", "main.cpp", true}, ContainsCase{"net*.c", "drivers/net/e.c", true},
        ContainsCase{"net*.h", "drivers/net/e.c", false}, ContainsCase{"a?c", "xabcx", true},
        ContainsCase{"a?c", "ac", false}, ContainsCase{"a??c", "abc", false},
        ContainsCase{"???", "ab", false}, ContainsCase{"?", "a", true},
        // '?' takes a character of several bytes whole.
        ContainsCase{"caf?", "café", true}, ContainsCase{"caf??", "café", false},
        ContainsCase{"?x", "éx", true}, ContainsCase{"??x", "éx", false},
        // Letters beyond ASCII are compared as they are.
        ContainsCase{"É", "é", false}, ContainsCase{"é", "café.c", true}));

CountedFile MakeFile(const std::string& folder, const std::string& name, const std::string& type) {
    CountedFile file;
    file.fullPath = folder + kPathSeparator + name;
    for (char& c : file.fullPath) {
        if (c == '/') c = kPathSeparator;  // the folders as this platform's walk gives them
    }
    file.nameStart = folder.size() + 1;
    file.typeName = type;
    return file;
}

TEST(RowFilter, LooksAtThePathAndTheType) {
    CRowStore rows;
    rows.Add(MakeFile("/src/drivers/net", "e1000.c", "C Source"));
    rows.Add(MakeFile("/src/fs", "inode.h", "C/C++ Header"));
    rows.Add(MakeFile("/src/net", "README", "Text"));
    auto shown = [&rows](const char* text) {
        const CRowFilter filter(text);
        std::string names;
        for (std::size_t i = 0; i < rows.RowCount(); ++i) {
            if (filter.Matches(rows.Row(i))) names += std::string(rows.Row(i).name) + ' ';
        }
        return names;
    };
    EXPECT_EQ(shown(""), "e1000.c inode.h README ");
    EXPECT_EQ(shown("  net "), "e1000.c README ");  // white space round the text dropped
    EXPECT_EQ(shown("header"), "inode.h ");         // the type
    EXPECT_EQ(shown("net/e1"), "e1000.c ");         // across the folder and the name
#ifdef _WIN32
    EXPECT_EQ(shown("net\\e1"), "e1000.c ");  // either separator
#endif
    EXPECT_EQ(shown("fs*.h"), "inode.h ");
    EXPECT_EQ(shown("src"), "e1000.c inode.h README ");
    EXPECT_EQ(shown("nothing"), "");
    EXPECT_TRUE(CRowFilter("  ").IsEmpty());
}

}  // namespace
