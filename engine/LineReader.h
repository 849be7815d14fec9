// Reads a file, or a text in memory, line by line with large buffers and without a copy per line.
//
// A line ends at a line feed, which is not part of it; a carriage return directly before the line
// feed is dropped. A last line without a line feed still counts; a final line feed adds no empty
// line; an empty file has no lines. Lines may be of any length: the buffer doubles until it holds
// the longest line of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/TextScan.h"

class CNativeFolder;

// What came of opening a file to count.
enum class OpenResult {
    kOpened,
    kCannotOpen,  // missing, unreadable or held by another program: it counts as zeros
    kNotAFile,    // a folder, pipe, device or socket: it is not counted at all
};

class CLineReader {
public:
    CLineReader() = default;
    // Reads the lines of text, which must outlive the reader.
    explicit CLineReader(std::string_view text);
    ~CLineReader();
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;

    // Opens a file read-only, without asking for exclusive access and without waiting on what
    // is not a regular file: only a regular file, or a link to one, is opened and read. Given
    // the open folder that holds it, the file is opened there by its name (the part of path
    // after its last separator).
    OpenResult OpenFile(const std::string& path, const CNativeFolder* folder = nullptr);
    bool Open(const std::string& path) { return OpenFile(path) == OpenResult::kOpened; }

    // The next line, valid until the next call; false at the end (or when reading fails, which
    // ends the file where it failed).
    bool ReadLine(std::string_view& line) {
        // Inline, since it runs once a line: the line feed is almost always in the buffer already.
        if (m_pPos != m_pEnd) {
            const char* lineFeed = FindByte(m_pPos, m_pEnd, '\n');
            if (lineFeed != m_pEnd) {
                TakeLine(lineFeed, line);
                return true;
            }
        }
        return ReadLastOrRefill(line);
    }

    // The length in bytes: what the file system reported when the file was opened, where it
    // tells one, otherwise the bytes read so far.
    std::int64_t Size() const;

private:
    void TakeLine(const char* lineFeed, std::string_view& line) {
        std::size_t length = static_cast<std::size_t>(lineFeed - m_pPos);
        if (length > 0 && lineFeed[-1] == '\r') --length;
        line = std::string_view(m_pPos, length);
        m_pPos = lineFeed + 1;
    }
    bool ReadLastOrRefill(std::string_view& line);
    void Refill();
    void Close();

    // malloc'ed, so that growing a large buffer can remap its pages instead of copying them.
    struct CFreeBuffer {
        void operator()(char* p) const;
    };
    using Buffer = std::unique_ptr<char, CFreeBuffer>;

    Buffer m_pBuffer;
    std::size_t m_nCapacity = 0;
    const char* m_pPos = nullptr;  // first unread byte
    const char* m_pEnd = nullptr;  // end of the bytes read
    bool m_bEof = true;
    std::int64_t m_nBytesRead = 0;
    std::int64_t m_nFileSize = -1;  // -1 when the file system gives no size to trust
#ifdef _WIN32
    void* m_pFile = nullptr;  // the HANDLE, or nullptr when closed
#else
    int m_nFd = -1;
#endif
};
