// Reads a file, or a text in memory, as a stream of windows onto one fixed buffer, so that a line
// of any length costs no more memory than a short one: the classifiers judge each line as its
// bytes pass, and no line is ever held whole. The windows show the file's text as UTF-8, whatever
// its bytes were (see TextContent.h): a byte-order mark is not part of the text, UTF-16 is decoded
// as it is read, and a binary file shows no text at all; its size is still its size on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine/TextContent.h"

class CNativeFolder;

// What came of opening a file to count.
enum class OpenResult {
    kOpened,
    kCannotOpen,  // missing, unreadable or held by another program: it counts as zeros
    kNotAFile,    // a folder, pipe, device or socket: it is not counted at all
};

// Bytes that a window shows after any position before its limit, and before its first byte (as
// far as the text reaches back): enough for every rule that looks around the byte it judges.
inline constexpr std::size_t kWindowLookahead = 128;
inline constexpr std::size_t kWindowLookbehind = 64;

// The bytes [begin, end) of the text, the first of them at offset in the text (the text as the
// windows show it, after any byte-order mark and decoding). Bytes before limit
// are to be judged now, with kWindowLookahead bytes after them in view; the rest come again at the
// start of the next window. In the last window (eof) limit is end, and nothing at or after end
// may be read.
struct CTextWindow {
    const char* begin = nullptr;
    const char* limit = nullptr;
    const char* end = nullptr;
    std::int64_t offset = 0;
    bool eof = true;
};

class CTextReader {
public:
    // A reader for files, with a buffer of the usual size.
    CTextReader();
    // A file reader whose buffer holds bufferBytes, for the tests of window seams.
    explicit CTextReader(std::size_t bufferBytes);
    // Reads text in place, in one window; text must outlive the reader.
    explicit CTextReader(std::string_view text);
    // Hands text over as a file is read, at most pieceBytes a read, through a buffer of
    // bufferBytes: the seams of the windows fall where the reads leave them.
    CTextReader(std::string_view text, std::size_t bufferBytes, std::size_t pieceBytes);
    ~CTextReader();
    CTextReader(const CTextReader&) = delete;
    CTextReader& operator=(const CTextReader&) = delete;

    // Opens a file read-only, without asking for exclusive access and without waiting on what
    // is not a regular file: only a regular file, or a link to one, is opened and read. Given
    // the open folder that holds it, the file is opened there by its name (the part of path
    // after its last separator).
    OpenResult OpenFile(const std::string& path, const CNativeFolder* folder = nullptr);
    bool Open(const std::string& path) { return OpenFile(path) == OpenResult::kOpened; }

    // The first window after opening, then each next one, which goes on from resume (a position
    // of the previous window, at or after its limit). False once the last window has been given,
    // and at once for a binary file; a read that fails ends the text where it failed.
    bool NextWindow(CTextWindow& window, const char* resume);

    // Reads the first window of a file just opened now, so that the first NextWindow hands it
    // out without a read: the file can be read on one thread and counted on another.
    void Prefetch();

    // Up to `most` bytes of the text's start, as the first window will show them, without taking
    // them: reads the first window ahead where it has not been. Empty for a binary file, once
    // counting has begun, and for UTF-16 text held in memory.
    std::string_view PeekStart(std::size_t most);

    // The length in bytes: what the file system reported when the file was opened, where it
    // tells one, otherwise the bytes read so far; the bytes of the file, not of the text shown.
    std::int64_t Size() const;

    // What the file's bytes are, known once the first window has been asked for or read ahead.
    TextContent Content() const { return m_content; }
    bool IsBinary() const { return m_content == TextContent::kBinary; }

    // The system's error number of the last OpenFile that gave kCannotOpen; 0 when it told none.
    int OpenError() const { return m_nOpenError; }

private:
    enum class Source : std::uint8_t { kNone, kInPlace, kFile, kPieces };

    void StartBuffered();
    void FillFirstWindow();
    void ProbeContent();
    void FillWindow();
    void Fill();
    std::size_t ReadSource(char* into, std::size_t room);
    void EnsureStaging();
    std::size_t Staged() const { return m_nStagedEnd - m_nStagedBegin; }
    void Close();
#ifndef _WIN32
    bool Block();
#endif

    // malloc'ed, so that the spare buffer can pass from reader to reader on a thread.
    struct CFreeBuffer {
        void operator()(char* p) const;
    };
    using Buffer = std::unique_ptr<char, CFreeBuffer>;

    Source m_source = Source::kNone;
    std::size_t m_nCapacity;  // bytes of a window, after the lookbehind
    Buffer m_pBuffer;         // kWindowLookbehind bytes of the text before the window, the window
    const char* m_pBegin = nullptr;
    char* m_pEnd = nullptr;  // end of the text in the buffer
    std::int64_t m_nOffset = 0;
    bool m_bStarted = false;
    bool m_bPrefetched = false;  // the first window is in the buffer
    bool m_bEof = true;          // the text has ended: nothing more comes after m_pEnd
    bool m_bDone = true;
    bool m_bSourceEof = true;  // the file's bytes have all been read
    TextContent m_content = TextContent::kText;
    CUtf16Decoder m_decoder;
    // Bytes of the file read but not yet in the window: the first bytes of a file whose window is
    // too small to judge them in, and the UTF-16 still to decode. Allocated when first needed.
    Buffer m_pStaging;
    std::size_t m_nStagingCapacity = 0;
    std::size_t m_nStagedBegin = 0;
    std::size_t m_nStagedEnd = 0;
    std::int64_t m_nBytesRead = 0;  // of the file
    std::int64_t m_nFileSize = -1;
    int m_nOpenError = 0;  // -1 when the file system gives no size to trust
    std::string_view m_text;        // kInPlace and kPieces
    std::size_t m_nPieceBytes = 0;
#ifdef _WIN32
    void* m_pFile = nullptr;  // the HANDLE, or nullptr when closed
#else
    int m_nFd = -1;
    bool m_bBlocking = false;  // O_NONBLOCK has been cleared
#endif
};
