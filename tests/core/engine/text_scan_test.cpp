#include "core/engine/TextScan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A text in a heap block of exactly its size, so that a sanitizer sees a read beyond it.
struct CExactText {
    explicit CExactText(const std::string& text)
        : bytes(new char[text.size() + (text.empty() ? 1 : 0)]), size(text.size()) {
        std::memcpy(bytes.get(), text.data(), text.size());
    }
    std::unique_ptr<char[]> bytes;
    std::size_t size;
};

// Finds with a search of path, made for the window [0, size) of text: the first of Bytes in
// [from, end).
template <char... Bytes>
std::size_t FindOn(ScanPath path, const CExactText& text, std::size_t from, std::size_t end) {
    const char* found = nullptr;
    WithScanPath(path, [&](auto scanPath) {
        typename decltype(scanPath)::template Search<'\n', '"', '/'> search;
        search.Reset(text.bytes.get(), text.bytes.get() + text.size);
        found = search.template Find<Bytes...>(text.bytes.get() + from, text.bytes.get() + end);
    });
    return static_cast<std::size_t>(found - text.bytes.get());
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
                        std::string bytes(n, filler);
                        if (at < n) bytes[at] = mark;
                        const CExactText text(bytes);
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

// One search goes on through a window: forward within a block, back to an earlier block, across
// blocks, with blanks before the marks, as a classifier uses it.
TEST(TextScan, EverySearchGoesOnThroughItsWindowInAnyOrder) {
    std::string bytes(300, 'x');
    bytes.replace(0, 6, " \t \t y");
    bytes[100] = '\n';
    bytes[101] = '/';
    bytes.replace(102, 70, std::string(70, ' '));
    bytes[250] = '"';
    bytes[260] = '\\';
    bytes[270] = ')';
    const CExactText text(bytes);
    const char* const t = text.bytes.get();
    for (const ScanPath path : RunnableScanPaths()) {
        WithScanPath(path, [&](auto scanPath) {
            typename decltype(scanPath)::template Search<'\n', '"', '/'> search;
            search.Reset(t, t + text.size);
            EXPECT_EQ((search.template Find<'"', '/', '\n'>(t + 0, t + 300)), t + 100);
            EXPECT_EQ((search.template Find<'"', '/', '\n'>(t + 101, t + 300)), t + 101);
            EXPECT_EQ(search.SkipBlanks(t + 102, t + 300), t + 172);
            EXPECT_EQ(search.SkipBlanks(t + 0, t + 300), t + 5);
            EXPECT_EQ((search.template Find<'"', '/', '\n'>(t + 102, t + 300)), t + 250);
            EXPECT_EQ((search.template Find<'\\', ')'>(t + 3, t + 300)), t + 260);
            EXPECT_EQ((search.template Find<')'>(t + 261, t + 300)), t + 270);
            EXPECT_EQ((search.template Find<'"'>(t + 251, t + 300)), t + 300);
            EXPECT_EQ((search.template Find<'"'>(t + 251, t + 200)), t + 251);
            EXPECT_EQ(search.SkipBlanks(t + 299, t + 299), t + 299);
        });
    }
}

TEST(TextScan, EveryPathSkipsSpacesAndTabsOnly) {
    for (const ScanPath path : RunnableScanPaths()) {
        for (std::size_t n = 0; n <= 140; ++n) {
            for (const char stop : {'x', '\n', '\v', '\r', '\0', '\xa0'}) {
                std::string bytes(n, ' ');
                for (std::size_t i = 0; i < n; i += 3) bytes[i] = '\t';
                bytes += stop;
                const CExactText text(bytes);
                const char* const t = text.bytes.get();
                WithScanPath(path, [&](auto scanPath) {
                    typename decltype(scanPath)::template Search<'\n'> search;
                    search.Reset(t, t + text.size);
                    ASSERT_EQ(search.SkipBlanks(t, t + text.size), t + n) << ScanPathName(path);
                    ASSERT_EQ(search.SkipBlanks(t, t + n), t + n);
                });
            }
        }
    }
}

// The marks of a block on the paths that have them, for every byte value at every place of it:
// the ink marks against the trim rule, the byte marks against a plain comparison.
TEST(TextScan, EveryPathWithBlocksMarksEachByteOfABlock) {
    for (const ScanPath path : RunnableScanPaths()) {
        WithScanPath(path, [&](auto scanPath) {
            using Search = typename decltype(scanPath)::template Search<'\n'>;
            if constexpr (Search::kBlocks) {
                for (int shift = 0; shift < 256; shift += 64) {
                    std::string bytes(kBlockBytes, '\0');
                    for (std::size_t k = 0; k < kBlockBytes; ++k) {
                        bytes[k] = static_cast<char>(shift + static_cast<int>(k));
                    }
                    const CExactText text(bytes);
                    Search search;
                    search.Reset(text.bytes.get(), text.bytes.get() + text.size);
                    const std::uint64_t ink = search.InkMarks(text.bytes.get());
                    const std::uint64_t quotesAndSlashes =
                        search.template Marks<'"', '/'>(text.bytes.get());
                    for (std::size_t k = 0; k < kBlockBytes; ++k) {
                        const char c = bytes[k];
                        EXPECT_EQ((ink >> k) & 1, IsTrimSpace(c) ? 0u : 1u)
                            << ScanPathName(path) << " byte " << (shift + k);
                        EXPECT_EQ((quotesAndSlashes >> k) & 1, c == '"' || c == '/' ? 1u : 0u)
                            << ScanPathName(path) << " byte " << (shift + k);
                    }
                    EXPECT_EQ(search.template Marks<>(text.bytes.get()), 0u);
                }
            }
        });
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
