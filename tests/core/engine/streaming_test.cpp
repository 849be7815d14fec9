// The streaming classifiers against the whole-line judging, on every search path and with the
// windows' seams at every position: the same counts and the same log, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ClassifierTables.h"
#include "EveryWay.h"
#include "Printers.h"
#include "TempFolder.h"

namespace {

// The kinds of each classifier: C++ (raw strings), C, Java, Visual Basic, SQL and plain text.
constexpr FileKind kKinds[] = {1, 10, 11, 12, 15, 3};

bool IsCFamily(FileKind kind) { return kind == 1 || kind == 10 || kind == 11; }

void ExpectStreamedAsWhole(std::string_view text, FileKind kind) {
    for (const MixedLineMethod method : kMixedLineMethods) {
        // Only the C family reads the method.
        if (!IsCFamily(kind) && method != MixedLineMethod::kCode) break;
        const CCount whole = CountWhole(kind, text, method);
        const CCount streamed = CountEveryWay(kind, text, method);
        ASSERT_EQ(streamed, whole)
            << "kind " << kind << ", method " << NumberOf(method) << ", streamed "
            << Describe(streamed) << ", whole " << Describe(whole) << ", text:\n"
            << text;
    }
}

std::string Join(const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string text;
    for (const std::string& line : lines) text += line + lineEnd;
    return text;
}

// Each table row, after enough lines before it that its own lines meet the seams of the windows.
TEST(Streaming, CountsEveryTableRowAsTheWholeLineJudging) {
    const std::string lead = Join(std::vector<std::string>(40, "int a;"), "\n");
    for (const CFamilyCase& c : kCases) {
        for (const char* lineEnd : {"\n", "\r\n"}) {
            const std::string text = Join(c.lines, lineEnd);
            ExpectStreamedAsWhole(text, c.kind);
            ExpectStreamedAsWhole(lead + text, c.kind);
            ExpectStreamedAsWhole(text.substr(0, text.size() - 1), c.kind);
        }
    }
    for (const auto& entry :
         std::filesystem::directory_iterator(TALLIX_TEST_SOURCE_DIR "/fixtures/cfamily")) {
        const std::string text = ReadBytes(entry.path());
        for (const FileKind kind : {1, 10, 11}) {
            ExpectStreamedAsWhole(text, kind);
        }
    }
    for (const SqlCase& c : kSqlCases) {
        const std::string text = Join(c.lines, "\r\n");
        ExpectStreamedAsWhole(text, 15);
        ExpectStreamedAsWhole(lead + text, 15);
    }
}

// Every text of up to four characters from the bytes that the rules look at, read in place: the
// seams are the other tests' part.
TEST(Streaming, CountsEveryShortTextAsTheWholeLineJudging) {
    const std::string alphabet = "/*\"\\'R()x- \t\r\n";
    std::string text;
    const auto expectAll = [&](const auto& self, std::size_t length) -> void {
        for (const FileKind kind : {1, 10, 11, 15}) {
            for (const MixedLineMethod method : kMixedLineMethods) {
                const CCount whole = CountWhole(kind, text, method);
                for (const ScanPath path : {ScanPath::kScalar, BestScanPath()}) {
                    CTextReader reader(text);
                    CCount streamed;
                    streamed.stats =
                        CountLines(kind, reader, method, streamed.suspiciousLines, path);
                    ASSERT_EQ(streamed, whole) << ScanPathName(path) << ", kind " << kind
                                               << ", method " << NumberOf(method) << ": " << text;
                }
            }
        }
        if (length == 4 || HasFailure()) return;
        for (const char c : alphabet) {
            text.push_back(c);
            self(self, length + 1);
            text.pop_back();
        }
    };
    expectAll(expectAll, 0);
}

// Texts put together from the pieces of code that matter, long lines and long runs of white space
// among them, with a fixed seed so that a failure comes again.
TEST(Streaming, CountsRandomTextsAsTheWholeLineJudging) {
    const std::vector<std::string> pieces = {"/",
                                             "*",
                                             "//",
                                             "/*",
                                             "*/",
                                             "\"",
                                             "'",
                                             "\\",
                                             "\\\"",
                                             "'\"'",
                                             "'\\\"'",
                                             "R\"(",
                                             ")\"",
                                             "R\"x(",
                                             ")x\"",
                                             "u8R\"(",
                                             "LR\"ab(",
                                             ")ab\"",
                                             "(",
                                             ")",
                                             " ",
                                             "\t",
                                             "\r",
                                             "\n",
                                             "\r\n",
                                             "\n\n",
                                             "x = 1;",
                                             "-",
                                             "--",
                                             "\v\f",
                                             std::string(1, '\0'),
                                             "\xff",
                                             std::string(90, 'a'),
                                             std::string(70, ' '),
                                             "R",
                                             "u8",
                                             "_R\"",
                                             "\"\"\"",
                                             "\\\"\"\"",
                                             "\xef\xbb\xbf",
                                             "\xff\xfe"};
    std::mt19937 random(16);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(0, 60);
    for (int round = 0; round < 1500 && !HasFailure(); ++round) {
        std::string text;
        for (int n = count(random); n > 0; --n) text += pieces[pick(random)];
        // A NUL makes the text binary; as UTF-16, each byte one unit, it reaches the classifiers.
        const bool binary = text.find('\0') != std::string::npos;
        std::string wide = "\xff\xfe";
        for (const char c : text) wide += {c, '\0'};
        for (const FileKind kind : kKinds) {
            ExpectStreamedAsWhole(text, kind);
            if (binary) ExpectStreamedAsWhole(wide, kind);
        }
    }
}

// The searches that mark 64 bytes at a time follow lines over the edges of their blocks: every
// place of a block holds, in some text, a line's first character, its loud byte, its carriage
// return or its line feed, after blank lines and in and out of a comment.
TEST(Streaming, CountsLinesAtEveryPlaceOfABlockAsTheWholeLineJudging) {
    for (const char* lead : {"a\n", "/*\n", "\n \n"}) {
        for (const char* body : {"x", "'x", "-- x", "/x", "\"", "*/", ""}) {
            for (std::size_t shift = 0; shift < 70 && !HasFailure(); ++shift) {
                const std::string text = lead + std::string(shift, ' ') + body + "\r\n" +
                                         std::string(shift % 7, '\t') + "y\n" +
                                         std::string(100 + shift, 'z') + "\n" + body;
                for (const FileKind kind : kKinds) ExpectStreamedAsWhole(text, kind);
            }
        }
    }
}

// A line crosses many windows, with a carriage return before its line feed at the seam between
// two reads of the file, and lines of one character around it.
TEST(Streaming, CountsLinesLongerThanTheBufferAsTheWholeLineJudging) {
    CTempFolder folder;
    const std::size_t readBytes = 256 * 1024;
    for (const std::string& line :
         {std::string(readBytes - 1, 'x'), std::string(readBytes - 3, '*'),
          "\"" + std::string(3 * readBytes, '/') + "\\",
          "/*" + std::string(readBytes + 10, ' ') + "*/x",
          "s = \"\"\"" + std::string(readBytes, 'x') + "\\\"" + std::string(readBytes, '"')}) {
        const std::string text = "a\n" + line + "\r\n\"\n" + line + "\r";
        for (const FileKind kind : kKinds) {
            for (const MixedLineMethod method : kMixedLineMethods) {
                const CCount whole = CountWhole(kind, text, method);
                CTextReader inPlace(text);
                CCount streamed;
                streamed.stats = CountLines(kind, inPlace, method, streamed.suspiciousLines);
                EXPECT_EQ(streamed, whole) << kind;
                const std::string path = folder.Write("long", text);
                CCount read;
                read.stats = CountFile(kind, path, method, read.suspiciousLines);
                EXPECT_EQ(read, whole) << kind;
            }
        }
    }
}

}  // namespace
