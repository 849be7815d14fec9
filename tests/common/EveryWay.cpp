#include "EveryWay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "WholeLineCount.h"

namespace {

CCount CountStreamed(FileKind kind, CTextReader& reader, MixedLineMethod method, ScanPath path) {
    CCount count;
    count.stats = CountLines(kind, reader, method, count.suspiciousLines, path);
    return count;
}

// Buffer and read sizes: with reads of one byte every window ends one byte further on, so the
// judging stops and goes on again at every position of the text.
constexpr struct {
    std::size_t bufferBytes;
    std::size_t pieceBytes;
} kSeams[] = {{128, 1}, {128, 7}, {128, 128}, {1000, 333}};

}  // namespace

CCount CountWhole(FileKind kind, std::string_view text, MixedLineMethod method) {
    CCount count;
    count.stats = CountWholeLines(kind, text, method, count.suspiciousLines);
    return count;
}

CCount CountEveryWay(FileKind kind, std::string_view wholeText, MixedLineMethod method) {
    // In a heap block of exactly its size, so that a sanitizer sees a read beyond it.
    const std::unique_ptr<char[]> bytes(new char[wholeText.size() + 1]);
    std::memcpy(bytes.get(), wholeText.data(), wholeText.size());
    const std::string_view text(bytes.get(), wholeText.size());
    CTextReader inPlace(text);
    const CCount first = CountStreamed(kind, inPlace, method, ScanPath::kScalar);
    for (const ScanPath path : RunnableScanPaths()) {
        CTextReader reader(text);
        const CCount count = CountStreamed(kind, reader, method, path);
        EXPECT_EQ(count, first) << ScanPathName(path) << " in place: " << Describe(count);
        for (const auto& seam : kSeams) {
            CTextReader pieces(text, seam.bufferBytes, seam.pieceBytes);
            const CCount counted = CountStreamed(kind, pieces, method, path);
            EXPECT_EQ(counted, first)
                << ScanPathName(path) << ", buffer " << seam.bufferBytes << ", reads of "
                << seam.pieceBytes << ": " << Describe(counted);
        }
    }
    return first;
}

std::string Describe(const CCount& count) {
    const FileStats& s = count.stats;
    std::string text = "size " + std::to_string(s.nSize) + " total " + std::to_string(s.nTotal) +
                       " code " + std::to_string(s.nCode) + " comment " +
                       std::to_string(s.nComment) + " blank " + std::to_string(s.nBlank) +
                       (s.bBinary ? " binary" : "") + " log {";
    for (const std::int64_t line : count.suspiciousLines) text += " " + std::to_string(line);
    return text + " }";
}
