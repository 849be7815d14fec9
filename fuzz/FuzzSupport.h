// What the fuzz targets share: a check that stops the fuzzer with its reason, the reading rule
// written out plainly, and a scratch file that the text reader can be made to read in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Records.h"

// Aborts with the failed condition, so that libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition) \
    ((condition) ? void() : FuzzCheckFailed(#condition, __FILE__, __LINE__))
[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);

// A fuzz input split into the text to count and one byte that steers the target (the last byte,
// so that a text file kept as a seed loses only its final line feed). The text is copied to a
// block of its own size, so that a read past either of its ends is caught.
class CFuzzText {
public:
    CFuzzText(const std::uint8_t* data, std::size_t size);
    std::string_view Text() const { return {m_pBytes.get(), m_nSize}; }
    std::uint8_t Steer() const { return m_nSteer; }

private:
    std::unique_ptr<char[]> m_pBytes;
    std::size_t m_nSize = 0;
    std::uint8_t m_nSteer = 0;
};

// The lines of text as every classifier must read them: split at each line feed, a carriage
// return directly before it dropped, no empty line after a final line feed.
std::vector<std::string_view> SplitLines(std::string_view text);

// Empty once its leading space, tab, CR, LF, vertical tab and form feed are removed.
bool IsBlankLine(std::string_view line);

// The first count lines of text with their line ends (all of it when it has no more).
std::string_view FirstLines(std::string_view text, std::size_t count);

// No count of part exceeds that of whole: what the first lines of a file add up to.
bool CountsWithin(const FileStats& part, const FileStats& whole);

// The text that the classifiers are given for a file of bytes: UTF-16 decoded, a UTF-8 byte-order
// mark dropped, nothing when a NUL among the first bytes makes it binary.
struct CTextAsRead {
    std::string text;
    bool bBinary = false;
    // The first lines of the bytes make a file whose text is the first lines of text: not so for
    // UTF-16, nor for a binary file, whose NUL may lie after them.
    bool bCutsAsBytes = true;
};
CTextAsRead ReadAsText(std::string_view bytes);

// Checks what the reading rule alone decides for a file of bytes: size, binary, total and blank
// lines, nothing negative.
void CheckReadingRule(std::string_view bytes, const FileStats& stats);

// How a counted file reaches the text reader: what one read() gives at most.
enum class EReadPieces {
    kWhole,    // as much as the reader asks for
    kChunked,  // pieces of 1 to 64 bytes whose sizes follow from the steering byte
    kOneByte,  // one byte a read
};
inline constexpr EReadPieces kAllReadPieces[] = {EReadPieces::kWhole, EReadPieces::kChunked,
                                                 EReadPieces::kOneByte};

// Writes text to a scratch file of this process and returns its path.
const std::string& WriteScratchFile(std::string_view text);

// While it lives, every read() of the process gives at most what its pieces allow. On leaving
// it checks that the reader did read the file through read(), piece by piece: a reader that
// stops using read() must be fed in pieces some other way, not silently tested whole.
class CReadPieces {
public:
    // A binary file is read only as far as its first bytes.
    CReadPieces(EReadPieces pieces, std::uint8_t steer, std::size_t fileSize, bool binary);
    ~CReadPieces();
    CReadPieces(const CReadPieces&) = delete;
    CReadPieces& operator=(const CReadPieces&) = delete;

private:
    EReadPieces m_pieces;
    std::size_t m_nFileSize;
    bool m_bBinary;
};

// count(path) for the text as a scratch file, once for each way of reading it, and checks that
// each gives what expected holds.
template <class Count, class Result>
void CheckEveryReadGives(std::string_view text, std::uint8_t steer, Count&& count,
                         const Result& expected) {
    const std::string& path = WriteScratchFile(text);
    const bool binary = ReadAsText(text).bBinary;
    for (const EReadPieces pieces : kAllReadPieces) {
        CReadPieces limit(pieces, steer, text.size(), binary);
        FUZZ_CHECK(count(path) == expected);
    }
}
