/*
 * Supports the fuzz targets in two ways. CheckReadingRule compares a classifier's result with
 * counts worked out by the plain SplitLines and IsBlankLine. For reading in pieces, the text goes
 * to a scratch file, CReadPieces sets up g_read, and __wrap_read shortens and tallies the reads
 * until its destructor clears the state and checks the tally. As g_read is one global, the
 * lifetimes of two CReadPieces must not overlap.
 */
#include "fuzz/FuzzSupport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/engine/TextContent.h"
#include "tests/common/WholeLineCount.h"

// The linker sends every call of read() here (-Wl,--wrap=read), and __real_read is the read()
// of the C library. This is how the file reader of the engine, unchanged, is fed in pieces.
extern "C" ssize_t __real_read(int fd, void* buffer, std::size_t count);

namespace {

// The defaults let reads through unchanged and untallied. nMaxPiece is a divisor, so it must be at
// least 1 before chunked reading starts.
struct CReadState {
    bool bLimited = false;
    EReadPieces pieces = EReadPieces::kWhole;
    std::uint64_t nRandom = 0;
    std::size_t nMaxPiece = 0;
    std::size_t nReads = 0;
    std::size_t nBytes = 0;
};
CReadState g_read;

std::size_t NextPieceSize() {
    switch (g_read.pieces) {
        case EReadPieces::kWhole:
            return SIZE_MAX;
        case EReadPieces::kOneByte:
            return 1;
        case EReadPieces::kChunked:
            break;
    }
    // A linear congruential step is plenty to scatter the piece edges over the lines.
    g_read.nRandom = g_read.nRandom * 6364136223846793005u + 1442695040888963407u;
    // The low bits of such a generator repeat after short periods, so the upper 31 are used. With
    // nMaxPiece 7 the remainder is 0 to 6 and the piece 1 to 7; a piece of 0 would look like the
    // end of the file.
    return 1 + static_cast<std::size_t>(g_read.nRandom >> 33) % g_read.nMaxPiece;
}

}  // namespace

extern "C" ssize_t __wrap_read(int fd, void* buffer, std::size_t count) {
    if (!g_read.bLimited) return __real_read(fd, buffer, count);
    const std::size_t piece = NextPieceSize();
    // The smaller of the two sizes keeps the read within the caller's buffer.
    const ssize_t got = __real_read(fd, buffer, count < piece ? count : piece);
    ++g_read.nReads;
    // End of file (0) and errors (-1) count as reads but add no bytes.
    if (got > 0) g_read.nBytes += static_cast<std::size_t>(got);
    return got;
}

void FuzzCheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

// Three bytes 'a', 'b', 5 give the text "ab" and steer 5. One byte gives empty text, and an empty
// input also gives steer 0.
CFuzzText::CFuzzText(const std::uint8_t* data, std::size_t size)
    : m_pBytes(new char[size > 0 ? size - 1 : 0]),
      m_nSize(size > 0 ? size - 1 : 0),
      m_nSteer(size > 0 ? data[size - 1] : 0) {
    if (m_nSize > 0) std::memcpy(m_pBytes.get(), data, m_nSize);
}

// "a\r\n\nb" gives "a", "" and "b". A last line without a line feed keeps a trailing CR. The views
// point into text, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t lineFeed = text.find('\n');
        if (lineFeed == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        std::string_view line = text.substr(0, lineFeed);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(lineFeed + 1);
    }
    return lines;
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// For "a\nb\nc" and a count of 2, end moves to 2, then 4, giving "a\nb\n".
std::string_view FirstLines(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (; count > 0 && end < text.size(); --count) {
        const std::size_t lineFeed = text.find('\n', end);
        end = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
    }
    return text.substr(0, end);
}

bool CountsWithin(const FileStats& part, const FileStats& whole) {
    return part.nSize <= whole.nSize && part.nTotal <= whole.nTotal && part.nCode <= whole.nCode &&
           part.nComment <= whole.nComment && part.nBlank <= whole.nBlank;
}

CTextAsRead ReadAsText(std::string_view bytes) {
    CTextAsRead read;
    read.text = TextAsRead(bytes, read.bBinary);
    // In UTF-16 a line feed takes two bytes, so a cut after the byte 0x0A could split the
    // character.
    const bool utf16 =
        bytes.size() >= 2 && (bytes.substr(0, 2) == "\xff\xfe" || bytes.substr(0, 2) == "\xfe\xff");
    read.bCutsAsBytes = !utf16 && !read.bBinary;
    return read;
}

void CheckReadingRule(std::string_view bytes, const FileStats& stats) {
    const CTextAsRead read = ReadAsText(bytes);
    const std::vector<std::string_view> lines = SplitLines(read.text);
    std::int64_t blank = 0;
    for (const std::string_view line : lines) blank += IsBlankLine(line) ? 1 : 0;
    // The size is that of the raw bytes, byte-order mark included, while the lines come from the
    // decoded text.
    FUZZ_CHECK(stats.nSize == static_cast<std::int64_t>(bytes.size()));
    FUZZ_CHECK(stats.bBinary == read.bBinary);
    FUZZ_CHECK(stats.nTotal == static_cast<std::int64_t>(lines.size()));
    FUZZ_CHECK(stats.nBlank == blank);
    FUZZ_CHECK(stats.nCode >= 0);
    FUZZ_CHECK(stats.nComment >= 0);
}

const std::string& WriteScratchFile(std::string_view text) {
    // One folder per process, so that targets running side by side never share a file. In
    // memory where the system offers it: the writers sync what they save, which on a disk
    // costs milliseconds an input.
    static const std::string path = [] {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string folder = (base / "tallix-fuzz-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs a writable string.
        if (mkdtemp(folder.data()) == nullptr) FuzzCheckFailed("mkdtemp", __FILE__, __LINE__);
        // Static, because the captureless exit handler can reach it only that way.
        static const std::string removeAtExit = folder;
        std::atexit([] { std::filesystem::remove_all(removeAtExit); });
        return folder + "/scratch.txt";
    }();
    // O_TRUNC drops the previous input: each call reuses the same path, so earlier contents are
    // gone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0);
    while (!text.empty()) {
        // A write may take only part of the text, so the loop drops what was written and goes on;
        // an interrupted call is repeated.
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        FUZZ_CHECK(written > 0);
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    FUZZ_CHECK(::close(fd) == 0);
    return path;
}

CReadPieces::CReadPieces(EReadPieces pieces, std::uint8_t steer, std::size_t fileSize, bool binary)
    : m_pieces(pieces), m_nFileSize(fileSize), m_bBinary(binary) {
    // Replacing the whole state also zeroes the tallies of an earlier run.
    g_read = CReadState{.bLimited = true,
                        .pieces = pieces,
                        .nRandom = steer,
                        .nMaxPiece = 1 + steer % 64u,
                        .nReads = 0,
                        .nBytes = 0};
}

CReadPieces::~CReadPieces() {
    const CReadState seen = g_read;
    // The limit is lifted before the checks, which work on the copy.
    g_read = CReadState{};
    if (m_bBinary) {
        // The reader may stop once it knows the file is binary, so the tally may lie anywhere from
        // the probe size, or the file size if smaller, up to the whole file.
        FUZZ_CHECK(seen.nBytes >= std::min(m_nFileSize, kBinaryProbeBytes));
        FUZZ_CHECK(seen.nBytes <= m_nFileSize);
    } else {
        FUZZ_CHECK(seen.nBytes == m_nFileSize);
    }
    // At one byte a read, a 10-byte file needs at least 10 reads; the one that finds the end adds
    // to the count.
    if (m_pieces == EReadPieces::kOneByte) FUZZ_CHECK(seen.nReads >= seen.nBytes);
}
