#include "engine/TextScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Finds with the search of path: the first of Bytes in [from, end) of text.
template <char... Bytes>
std::size_t FindOn(ScanPath path, const std::string& text, std::size_t from, std::size_t end) {
    const char* found = nullptr;
    WithScanPath(path, [&](auto search) {
        found = decltype(search)::template Find<Bytes...>(text.data() + from, text.data() + end);
    });
    return static_cast<std::size_t>(found - text.data());
}

// Every path searches in blocks of its own width with a tail after them: put each byte looked
// for at every position of texts around those widths, start at every position, and end the
// search early too. The filler differs from each byte looked for in one bit, so that a carry or
// borrow between the bytes of a word would show, and a high byte tests the signed compares.
template <char... Bytes>
void ExpectEveryPathFindsTheFirst() {
    for (const ScanPath path : RunnableScanPaths()) {
        for (const char filler : {char(Bytes ^ 1)..., '\x80', '\xff'}) {
            for (std::size_t n = 0; n <= 140; n += (n < 70 ? 1 : 7)) {
                for (std::size_t at = 0; at <= n; ++at) {
                    for (const char mark : {Bytes...}) {
                        std::string text(n, filler);
                        if (at < n) text[at] = mark;
                        for (std::size_t from = 0; from <= n; from += 1 + n / 8) {
                            for (const std::size_t end : {n, n - n / 3}) {
                                std::size_t expected = from <= at && at < end ? at : end;
                                if (from >= end) expected = from;
                                ASSERT_EQ(FindOn<Bytes...>(path, text, from, end), expected)
                                    << ScanPathName(path) << " n " << n << " at " << at << " from "
                                    << from << " end " << end;
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST(TextScan, EveryPathFindsTheFirstOfItsBytesAnywhere) {
    ExpectEveryPathFindsTheFirst<'\n'>();
    ExpectEveryPathFindsTheFirst<'/', '\n'>();
    ExpectEveryPathFindsTheFirst<'"', '/', '\n'>();
    ExpectEveryPathFindsTheFirst<'"', '\\', '/', '\n'>();
}

// Only the first of several marks counts, whichever path finds it.
TEST(TextScan, EveryPathStopsAtTheFirstOfSeveral) {
    for (const ScanPath path : RunnableScanPaths()) {
        std::string text(300, 'x');
        text[250] = '"';
        text[100] = '\n';
        text[101] = '/';
        EXPECT_EQ((FindOn<'"', '/', '\n'>(path, text, 0, 300)), 100u) << ScanPathName(path);
        EXPECT_EQ((FindOn<'"', '/', '\n'>(path, text, 101, 300)), 101u);
        EXPECT_EQ((FindOn<'"', '/', '\n'>(path, text, 102, 300)), 250u);
        EXPECT_EQ((FindOn<'"'>(path, text, 251, 300)), 300u);
    }
}

TEST(TextScan, TheBestPathIsOneThatRuns) {
    const std::vector<ScanPath> paths = RunnableScanPaths();
    EXPECT_EQ(paths.front(), ScanPath::kScalar);
    EXPECT_EQ(paths.back(), BestScanPath());
}

TEST(TextScan, TrimsTheSixWhiteSpaceCharactersOnly) {
    for (int c = 0; c < 256; ++c) {
        const bool expected =
            c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        EXPECT_EQ(IsTrimSpace(static_cast<char>(c)), expected) << c;
    }
}

}  // namespace
