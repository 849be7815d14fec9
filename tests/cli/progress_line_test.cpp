// The progress line fitted into a terminal's width, measured in its columns: a wide CJK
// character takes two, a combining mark none, so that the line never wraps onto the next.
#include <gtest/gtest.h>

#include <string>

#include "cli/ProgressLine.h"
#include "core/text/TerminalColumns.h"

namespace {

TEST(ProgressLine, FitsThePathIntoTheColumnsOfTheTerminal) {
    struct Case {
        std::string path;
        std::size_t width;
        std::string line;
    };
    // "7 files" and the gap take 9 columns; the path keeps a third of what is left after "..."
    // from its start, the rest from its end.
    const Case cases[] = {
        {"tree/main.c", 89, "7 files  tree/main.c"},
        {"tree/main.c", 18, "7 files  tr...in.c"},
        // Two columns each: the path takes 15, the line 24.
        {"中文/注释文件.c", 24, "7 files  中文/注释文件.c"},
        {"中文/注释文件.c", 23, "7 files  中...释文件.c"},
        {"中文/注释文件.c", 18, "7 files  中...件.c"},
        // A wide character that does not fit in what is left is left out.
        {"中文/注释文件.c", 17, "7 files  ...件.c"},
        {"a中文/注释文件.c", 18, "7 files  a...件.c"},
        // A combining mark takes no column and stays with its letter; an emoji takes two.
        {"cafe\xCC\x81/😀.c", 18, "7 files  cafe\xCC\x81/😀.c"},
        {"cafe\xCC\x81/😀.c", 17, "7 files  c...😀.c"},
        {std::string("e\xCC\x81") + "e\xCC\x81" + "e\xCC\x81/a/b/c/d.c", 18,
         std::string("7 files  e\xCC\x81") + "e\xCC\x81.../d.c"},
        // Controls of any kind are one '?' each before anything is measured.
        {"csi\xC2\x9B"
         "2J/rtl\xE2\x80\xAEgpj.c\x1b",
         89, "7 files  csi?2J/rtl?gpj.c?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " in " + std::to_string(c.width));
        const std::string line = CProgressLine::FitLine("7 files", c.path, c.width);
        EXPECT_EQ(line, c.line);
        EXPECT_LE(TerminalColumns(line), c.width);
    }
}

TEST(ProgressLine, NeverTakesMoreColumnsThanTheTerminalHas) {
    const std::string paths[] = {
        "src/a/plain/path/with/some/length/file_name.c",
        "源代码/模块/子模块/很长的文件名称在这里.cpp",
        "mixed/日本語のファイル/naïve/𠀋𠀌/e\xCC\x81\xCC\x81.h",
        "한국어/\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB.c",  // a syllable written apart
        "bad/\xFF\xFE\xC3/bytes.c",
    };
    for (const std::string& path : paths) {
        for (std::size_t width = 0; width <= 80; ++width) {
            SCOPED_TRACE(path + " in " + std::to_string(width));
            const std::string line = CProgressLine::FitLine("12345 files, 99 lines", path, width);
            EXPECT_LE(TerminalColumns(line), width);
            // Once the first part of the status fits, the line shows it; once the whole status,
            // the gap, "..." and two columns fit, the whole status and some of the path.
            if (width >= 11) {
                EXPECT_EQ(line.rfind("12345 files", 0), 0u);
            }
            if (width >= 28) {
                EXPECT_EQ(line.rfind("12345 files, 99 lines  ", 0), 0u);
                EXPECT_GT(line.size(), std::string("12345 files, 99 lines  ").size());
            }
            if (width >= 23 + TerminalColumns(path)) {
                EXPECT_EQ(line.find("..."), std::string::npos);
            }
        }
    }
}

TEST(TerminalColumns, CountsWideCharactersTwiceAndMarksNone) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"abc", 3},
        {"中文", 4},
        {"ｆｕｌｌ", 8},  // full-width Latin
        {"カタカナ", 8},
        {"ｶﾀｶﾅ", 4},  // half-width kana
        {"한국어", 6},
        {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 2},  // the same syllable's jamo written apart
        {"e\xCC\x81", 1},
        {"\xE3\x81\x8B\xE3\x82\x99", 2},  // ka and the voiced mark written apart
        {"😀", 2},
        {"𠀋", 2},  // beyond the BMP
        {"zero\xE2\x80\x8Bwidth\xE2\x80\x8D", 9},
        {"\xFF\xC3", 2},  // no UTF-8: one column for each byte, as U+FFFD
        {"Ünïcödé", 7},
    };
    for (const auto& [text, columns] : cases) EXPECT_EQ(TerminalColumns(text), columns) << text;
}

}  // namespace
