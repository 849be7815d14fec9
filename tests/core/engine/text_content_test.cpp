// What a file's bytes are, before any classifier sees them: UTF-16 after its byte-order mark is
// decoded to UTF-8, a NUL among the first 8,000 bytes makes a file binary, a UTF-8 byte-order mark
// is no part of the first line; the size is the size on disk. Bytes are counted from 0. On every
// classifier, search path and seam of the windows, from memory and from files.
#include "core/engine/TextContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EveryWay.h"
#include "Printers.h"
#include "TempFolder.h"
#include "WindowReading.h"
#include "core/engine/CountFile.h"

namespace {

// The UTF-16 bytes of units, after the byte-order mark of the byte order.
std::string Utf16(const std::u16string& units, bool bigEndian) {
    std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xff);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The C++ lines of the UTF-16 cases: a comment, a line of code and comment, a blank line and a
// string with letters beyond ASCII.
const std::u16string kSource = u"// c\r\nint a; /* b */\r\n\r\ns = \"\u00e9\u4e2d\";\r\n";

// Units that make no character: a high surrogate alone, a low one alone, a high one before a
// letter, and one at the very end; a pair between them is a character.
const std::u16string kInvalid =
    u"a\n\xd800\n\xdc00"
    u"b\n\xd83d\xde00\n\xd800x// c\xd800";

// Lines of one letter, 4,050 of them, with a NUL at offset: a line of its own at an even one.
std::string NulAt(std::size_t offset) {
    std::string bytes;
    while (bytes.size() < 8100) bytes += "a\n";
    bytes[offset] = '\0';
    return bytes;
}

struct CByteCase {
    const char* name;
    std::string bytes;
    FileKind kind;
    // Under method 1; the size is the number of bytes.
    std::int64_t nTotal, nCode, nComment, nBlank;
    bool bBinary = false;
};

std::vector<CByteCase> ByteCases() {
    return {
        {"UTF-16 LE", Utf16(kSource, false), 1, 4, 2, 2, 1},
        {"UTF-16 BE", Utf16(kSource, true), 1, 4, 2, 2, 1},
        {"UTF-16 LE, units that are no character", Utf16(kInvalid, false), 1, 5, 5, 1, 0},
        {"UTF-16 BE, units that are no character", Utf16(kInvalid, true), 1, 5, 5, 1, 0},
        {"UTF-16 LE, an odd byte at the end", Utf16(u"// c\n", false) + "x", 1, 2, 1, 1, 0},
        {"UTF-16 Visual Basic", Utf16(u"' note\r\nx = 1\r\n", false), 12, 2, 0, 1, 0},
        {"UTF-16, nothing after the mark", "\xff\xfe", 1, 0, 0, 0, 0},
        {"UTF-16 LE, a second mark is text", Utf16(u"\xfeff// c", false), 1, 1, 1, 1, 0},
        {"a NUL at byte 7,999", NulAt(7999), 1, 0, 0, 0, 0, true},
        {"a NUL at byte 8,000", NulAt(8000), 1, 4050, 4050, 0, 0},
        {"a NUL first", std::string("\0// c\n", 6), 1, 0, 0, 0, 0, true},
        {"a NUL, Visual Basic", std::string("' a\n\0", 5), 12, 0, 0, 0, 0, true},
        {"a NUL, SQL", std::string("-- a\n\0", 6), 15, 0, 0, 0, 0, true},
        {"a NUL, plain text", std::string("a\n\0", 3), 3, 0, 0, 0, 0, true},
        {"a UTF-8 mark and a NUL", std::string("\xef\xbb\xbf\0", 4), 1, 0, 0, 0, 0, true},
        {"a UTF-8 mark before //", "\xef\xbb\xbf// comment\nint a;\n", 1, 2, 1, 1, 0},
        {"a UTF-8 mark before a blank line", "\xef\xbb\xbf \r\n", 1, 1, 0, 0, 1},
        {"a UTF-8 mark, nothing after it", "\xef\xbb\xbf", 1, 0, 0, 0, 0},
        {"a UTF-8 mark later on is text", "int a;\n\xef\xbb\xbf// c\n", 1, 2, 2, 1, 0},
        {"a UTF-8 mark, SQL", "\xef\xbb\xbf-- c\n", 15, 1, 0, 1, 0},
    };
}

FileStats Expected(const CByteCase& c) {
    return {std::int64_t(c.bytes.size()), c.nTotal, c.nCode, c.nComment, c.nBlank, c.bBinary};
}

// In memory every way, as the whole-line judging counts it, and from a file: by each entry point,
// and through a window too small to hold the first 8,000 bytes.
TEST(TextContent, DecidesWhatTheBytesAreBeforeEveryClassifier) {
    CTempFolder folder;
    for (const CByteCase& c : ByteCases()) {
        SCOPED_TRACE(c.name);
        const FileStats expected = Expected(c);
        const CCount streamed = CountEveryWay(c.kind, c.bytes, MixedLineMethod::kBoth);
        EXPECT_EQ(streamed.stats, expected) << Describe(streamed);
        EXPECT_EQ(CountWhole(c.kind, c.bytes, MixedLineMethod::kBoth), streamed)
            << Describe(CountWhole(c.kind, c.bytes, MixedLineMethod::kBoth));

        const std::string path = folder.Write("case", c.bytes);
        std::vector<std::int64_t> suspicious;
        EXPECT_EQ(CountFile(c.kind, path, MixedLineMethod::kBoth, folder.PathOf("log.txt")),
                  expected);
        EXPECT_EQ(CountFoundFile(c.kind, path, nullptr, MixedLineMethod::kBoth, suspicious).value(),
                  expected);
        for (const bool readAhead : {false, true}) {
            CTextReader small(150);
            ASSERT_TRUE(small.Open(path));
            if (readAhead) small.Prefetch();
            EXPECT_EQ(CountLines(c.kind, small, MixedLineMethod::kBoth, suspicious), expected);
            EXPECT_EQ(small.IsBinary(), c.bBinary);
        }
    }
}

// The windows show the text as UTF-8, with its offsets and lookbehind in the decoded text, from
// memory in one window or in pieces, and from files through small and usual buffers, read ahead
// or not; the size stays the bytes'.
TEST(TextContent, ShowsTheTextDecodedInEveryWindow) {
    std::u16string wide;
    std::string wideAsUtf8;
    // Longer than the bytes that tell binary from text.
    for (int i = 0; i < 1000; ++i) {
        wide += u"\u00e9\u4e2d\xd83d\xde00x\r\n";
        wideAsUtf8 += "\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80x\r\n";
    }
    const std::string invalidAsUtf8 =
        "a\n\xef\xbf\xbd\n\xef\xbf\xbd"
        "b\n\xf0\x9f\x98\x80\n\xef\xbf\xbdx// c\xef\xbf\xbd";
    const struct {
        std::string bytes;
        std::string text;
        TextContent content;
    } cases[] = {
        {Utf16(kInvalid, false), invalidAsUtf8, TextContent::kUtf16Le},
        {Utf16(kInvalid, true), invalidAsUtf8, TextContent::kUtf16Be},
        {Utf16(wide, false), wideAsUtf8, TextContent::kUtf16Le},
        {Utf16(wide, true) + "x", wideAsUtf8 + "\xef\xbf\xbd", TextContent::kUtf16Be},
        {"\xef\xbb\xbf" + wideAsUtf8, wideAsUtf8, TextContent::kUtf8Bom},
        {"\xef\xbb\xbf", "", TextContent::kUtf8Bom},
        {"\xff\xfe", "", TextContent::kUtf16Le},
        {"\xfe", "\xfe", TextContent::kText},
        {wideAsUtf8, wideAsUtf8, TextContent::kText},
    };
    CTempFolder folder;
    const auto atLimit = [](const CTextWindow& w) { return w.limit; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        const auto expect = [&](CTextReader& reader, const char* way) {
            EXPECT_EQ(ReadAll(reader, c.text, atLimit), c.text) << way;
            EXPECT_EQ(reader.Content(), c.content) << way;
            EXPECT_EQ(reader.Size(), std::int64_t(c.bytes.size())) << way;
        };
        CTextReader inPlace(c.bytes);
        expect(inPlace, "in place");
        for (const std::size_t piece : {1, 3, 64, 300}) {
            CTextReader pieces(c.bytes, 200, piece);
            expect(pieces, "in pieces");
        }
        const std::string path = folder.Write("case.txt", c.bytes);
        for (const std::size_t buffer : {std::size_t(150), std::size_t(0)}) {
            for (const bool readAhead : {false, true}) {
                CTextReader file = buffer == 0 ? CTextReader() : CTextReader(buffer);
                ASSERT_TRUE(file.Open(path));
                if (readAhead) file.Prefetch();
                expect(file, buffer == 0 ? "file" : "file, small buffer");
            }
        }
    }
}

// A binary file shows no window, keeps its size on disk, and says that it is binary once its
// first bytes have been read, ahead of counting too.
TEST(TextContent, ShowsNoWindowOfABinaryFile) {
    CTempFolder folder;
    std::string bytes(100000, 'x');
    bytes[5000] = '\0';
    const std::string path = folder.Write("image.png", bytes);
    CTextReader ahead;
    ASSERT_TRUE(ahead.Open(path));
    ahead.Prefetch();
    EXPECT_TRUE(ahead.IsBinary());
    CTextWindow window;
    EXPECT_FALSE(ahead.NextWindow(window, nullptr));
    EXPECT_EQ(ahead.Size(), std::int64_t(bytes.size()));
    CTextReader inPlace(bytes);
    EXPECT_FALSE(inPlace.NextWindow(window, nullptr));
    EXPECT_TRUE(inPlace.IsBinary());
    EXPECT_EQ(inPlace.Size(), std::int64_t(bytes.size()));
}

// A UTF-16 file larger than the buffer, with a line longer than it, characters of two units
// across the seams of the reads and CR LF line ends: decoded as it is read, in bounded memory.
TEST(TextContent, DecodesUtf16LargerThanTheBufferAsItStreams) {
    std::u16string units(300'000, u'x');
    units += u" = 1; // \xd83d\xde00\r\n";
    std::int64_t lines = 1;
    for (; units.size() < 3'000'000; ++lines) {
        units += lines % 7 == 0 ? u"\r\n" : u"s = \"\xd83d\xde00\u00e9\"; /* \xd834\xdd1e */\r\n";
    }
    const std::string bytes = Utf16(units, false);
    const std::int64_t blank = (lines - 1) / 7;
    const FileStats expected{std::int64_t(bytes.size()), lines, lines - blank, lines - blank,
                             blank};
    CTempFolder folder;
    EXPECT_EQ(CountFile(1, folder.Write("wide.c", bytes), MixedLineMethod::kBoth,
                        folder.PathOf("log.txt")),
              expected);
    EXPECT_EQ(CountWhole(1, bytes, MixedLineMethod::kBoth).stats, expected);
}

}  // namespace
