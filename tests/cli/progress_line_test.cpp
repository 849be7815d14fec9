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
    // "Counting:" and "  (7 files)" take 20 columns; the path keeps a third of what is left
    // after "..." from its start, the rest from its end.
    const Case cases[] = {
        {"tree/main.c", 100, "Counting:tree/main.c  (7 files)"},
        {"tree/main.c", 29, "Counting:tr...in.c  (7 files)"},
        // Two columns each: the path takes 15, the line 35.
        {"中文/注释文件.c", 35, "Counting:中文/注释文件.c  (7 files)"},
        {"中文/注释文件.c", 34, "Counting:中...释文件.c  (7 files)"},
        {"中文/注释文件.c", 29, "Counting:中...件.c  (7 files)"},
        // A wide character that does not fit in what is left is left out.
        {"中文/注释文件.c", 28, "Counting:...件.c  (7 files)"},
        {"a中文/注释文件.c", 29, "Counting:a...件.c  (7 files)"},
        // A combining mark takes no column and stays with its letter; an emoji takes two.
        {"cafe\xCC\x81/😀.c", 29, "Counting:cafe\xCC\x81/😀.c  (7 files)"},
        {"cafe\xCC\x81/😀.c", 28, "Counting:c...😀.c  (7 files)"},
        {std::string("e\xCC\x81") + "e\xCC\x81" + "e\xCC\x81/a/b/c/d.c", 29,
         std::string("Counting:e\xCC\x81") + "e\xCC\x81.../d.c  (7 files)"},
        // Controls of any kind are one '?' each before anything is measured.
        {"csi\xC2\x9B"
         "2J/rtl\xE2\x80\xAEgpj.c\x1b",
         100, "Counting:csi?2J/rtl?gpj.c?  (7 files)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " in " + std::to_string(c.width));
        const std::string line = CProgressLine::FitLine(c.path, 7, c.width);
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
            const std::string line = CProgressLine::FitLine(path, 12345, width);
            EXPECT_LE(TerminalColumns(line), width);
            // Once the count fits, the line shows it; once "..." and two columns fit, the label.
            if (width >= 5) {
                EXPECT_NE(line.find("12345"), std::string::npos);
            }
            if (width >= 30) {
                EXPECT_EQ(line.rfind("Counting:", 0), 0u);
            }
            if (width >= 29 + TerminalColumns(path)) {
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
