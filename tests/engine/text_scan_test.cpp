#include "engine/TextScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The search works in blocks of sixteen and eight bytes with an overlapping last block: put the
// byte looked for at every position of lines around those sizes, and start at every position.
// The filler is one below the second byte, so a borrow across bytes would show.
template <char A, char B, std::size_t (*Find)(std::string_view, std::size_t, std::size_t)>
void ExpectFindsTheFirstOfEither() {
    constexpr char filler = B - 1;
    for (std::size_t n = 0; n <= 40; ++n) {
        for (std::size_t at = 0; at <= n; ++at) {
            for (const char mark : {A, B}) {
                std::string line(n, filler);
                if (at < n) line[at] = mark;
                if (at + 3 < n) line[at + 3] = B;  // a later match must not win
                for (std::size_t from = 0; from <= n; ++from) {
                    std::size_t expected = from <= at ? at : n;
                    if (from > at && at + 3 < n && from <= at + 3) expected = at + 3;
                    ASSERT_EQ(Find(line, from, n), expected)
                        << "n " << n << " at " << at << " from " << from << " mark " << mark;
                }
            }
        }
    }
}

TEST(TextScan, FindEitherByteFindsTheFirstFromAnyStartInLinesOfAnyLength) {
    ExpectFindsTheFirstOfEither<'"', '/', FindQuoteOrSlash>();
    ExpectFindsTheFirstOfEither<'"', '\\', FindQuoteOrBackslash>();
    const std::string text = "ab\"cd/";
    EXPECT_EQ(FindQuoteOrSlash(text, 0, 2), 2u);  // the end bounds the search
    EXPECT_EQ(FindQuoteOrSlash(text, 3, 5), 5u);
}

// Searched inline in blocks for the first 64 bytes, by memchr after them.
TEST(TextScan, FindByteFindsTheFirstOnEitherSideOfTheInlineSearch) {
    for (std::size_t n = 0; n <= 100; ++n) {
        for (std::size_t at = 0; at <= n; ++at) {
            std::string text(n, 'm');  // one bit away from 'l'
            if (at < n) text[at] = 'l';
            if (at + 17 < n) text[at + 17] = 'l';
            for (std::size_t from = 0; from <= n; from += 3) {
                std::size_t expected = n;
                if (from <= at && at < n) {
                    expected = at;
                } else if (from <= at + 17 && at + 17 < n) {
                    expected = at + 17;
                }
                const char* found = FindByte(text.data() + from, text.data() + n, 'l');
                ASSERT_EQ(std::size_t(found - text.data()), expected)
                    << "n " << n << " at " << at << " from " << from;
            }
        }
    }
}

TEST(TextScan, FindPairFindsWholePairsOnly) {
    const struct {
        const char* text;
        std::size_t from;
        std::size_t expected;
    } cases[] = {
        {"*/", 0, 0},
        {"a*/", 0, 1},
        {"/*/", 0, 1},
        {"**/", 0, 1},
        {"*/*/", 1, 2},
        {"/", 0, std::string_view::npos},
        {"", 0, std::string_view::npos},
        {"x*/", 2, std::string_view::npos},
        {"*/", 1, std::string_view::npos},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindPair(c.text, '*', '/', c.from), c.expected) << c.text << " " << c.from;
    }
}

TEST(TextScan, TrimsTheSixWhiteSpaceCharactersOnly) {
    EXPECT_EQ(TrimLeadingSpace(" \t\r\n\v\fx \t"), "x \t");
    EXPECT_EQ(TrimTrailingSpace(" x \t\r\n\v\f"), " x");
    EXPECT_EQ(TrimLeadingSpace("\x08x"), "\x08x");  // backspace, just below tab
    EXPECT_EQ(TrimLeadingSpace("\x0Ex"), "\x0Ex");  // just above carriage return
    EXPECT_EQ(TrimLeadingSpace("\xA0x"), "\xA0x");
    EXPECT_EQ(TrimLeadingSpace(" \t "), "");
}

}  // namespace
