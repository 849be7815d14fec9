#include "engine/LineReader.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "engine/NativeFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// Large enough that most source files arrive in one read, small enough to stay in cache.
constexpr std::size_t kBufferSize = 256 * 1024;

// One spare buffer per thread, so counting many small files allocates nothing per file.
struct CSpareBuffer {
    char* pBuffer = nullptr;
    ~CSpareBuffer() { std::free(pBuffer); }
};
thread_local CSpareBuffer t_spare;

char* AllocateOrThrow(char* old, std::size_t size) {
    void* p = std::realloc(old, size);
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<char*>(p);
}

#ifndef _WIN32
int OpenForReading(int folder, const char* name, int flags) {
    int fd;
    do {
        fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens name (relative to the open folder, or to the working folder with AT_FDCWD) when it is a
// regular file or a link to one. The open does not wait: a pipe would wait for a writer for
// ever. What is not a regular file is closed unread, so that a device such as /dev/zero cannot
// feed a line without end. info is the open file's own.
OpenResult OpenRegularFile(int folder, const char* name, int& fd, struct stat& info) {
    fd = OpenForReading(folder, name, O_NONBLOCK);
    if (fd < 0 && errno == EWOULDBLOCK) {
        // Another program holds a lease on the file, and only a regular file has one: open it
        // as any reader would, waiting until the lease is given up.
        if (::fstatat(folder, name, &info, 0) != 0) return OpenResult::kCannotOpen;
        if (!S_ISREG(info.st_mode)) return OpenResult::kNotAFile;
        fd = OpenForReading(folder, name, 0);
    }
    if (fd < 0) return OpenResult::kCannotOpen;
    OpenResult result = OpenResult::kOpened;
    if (::fstat(fd, &info) != 0) {
        result = OpenResult::kCannotOpen;
    } else if (!S_ISREG(info.st_mode)) {
        result = OpenResult::kNotAFile;
    } else {
        // Reads of a regular file wait for the disk as reads do. O_NONBLOCK is the only status
        // flag the file was opened with.
        if (::fcntl(fd, F_SETFL, 0) != 0) result = OpenResult::kCannotOpen;
    }
    if (result != OpenResult::kOpened) {
        ::close(fd);
        fd = -1;
    }
    return result;
}
#endif

}  // namespace

CLineReader::CLineReader(std::string_view text)
    : m_pPos(text.data()),
      m_pEnd(text.data() + text.size()),
      m_bEof(true),
      m_nBytesRead(static_cast<std::int64_t>(text.size())) {}

CLineReader::~CLineReader() {
    Close();
    // A buffer grown for one very long line is not kept for the next files.
    if (m_pBuffer && m_nCapacity == kBufferSize && t_spare.pBuffer == nullptr) {
        t_spare.pBuffer = m_pBuffer.release();
    }
}

OpenResult CLineReader::OpenFile(const std::string& path, const CNativeFolder* folder) {
    Close();
#ifdef _WIN32
    (void)folder;  // there is none on Windows
    // Shared for reading, writing and deleting, so that an editor or a build holding the file
    // neither stops the count nor is stopped by it.
    const std::wstring native = ExtendedLengthPath(path);
    const HANDLE file = CreateFileW(native.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS.
        const DWORD attributes = GetFileAttributesW(native.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                   ? OpenResult::kNotAFile
                   : OpenResult::kCannotOpen;
    }
    // Only a file on a disk is read: a console, a port or a pipe could hold the read for ever,
    // or never end.
    LARGE_INTEGER size;
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
    if (!onDisk || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return onDisk ? OpenResult::kCannotOpen : OpenResult::kNotAFile;
    }
    m_pFile = file;
    m_nFileSize = static_cast<std::int64_t>(size.QuadPart);
#else
    struct stat info;
    const OpenResult opened =
        folder ? OpenRegularFile(folder->Fd(), path.c_str() + path.rfind('/') + 1, m_nFd, info)
               : OpenRegularFile(AT_FDCWD, path.c_str(), m_nFd, info);
    if (opened != OpenResult::kOpened) return opened;
    // Files such as those of /proc report 0 and still hold text: those are read to their end.
    m_nFileSize = static_cast<std::int64_t>(info.st_size);
#endif
    if (!m_pBuffer) {
        char* spare = std::exchange(t_spare.pBuffer, nullptr);
        m_pBuffer.reset(spare ? spare : AllocateOrThrow(nullptr, kBufferSize));
        m_nCapacity = kBufferSize;
    }
    m_pPos = m_pEnd = m_pBuffer.get();
    m_bEof = false;
    m_nBytesRead = 0;
    return OpenResult::kOpened;
}

void CLineReader::Close() {
#ifdef _WIN32
    if (m_pFile != nullptr) CloseHandle(m_pFile);
    m_pFile = nullptr;
#else
    if (m_nFd >= 0) ::close(m_nFd);
    m_nFd = -1;
#endif
}

void CLineReader::CFreeBuffer::operator()(char* p) const { std::free(p); }

std::int64_t CLineReader::Size() const { return m_nFileSize >= 0 ? m_nFileSize : m_nBytesRead; }

// The slow side of ReadLine: no line feed among the bytes read so far.
bool CLineReader::ReadLastOrRefill(std::string_view& line) {
    for (;;) {
        const std::size_t searched = static_cast<std::size_t>(m_pEnd - m_pPos);
        if (m_bEof) {
            if (searched == 0) return false;
            line = std::string_view(m_pPos, searched);
            m_pPos = m_pEnd;
            return true;
        }
        Refill();  // keeps the unfinished line at the front, so only the new bytes are searched
        const std::size_t available = static_cast<std::size_t>(m_pEnd - m_pPos);
        if (const void* hit = std::memchr(m_pPos + searched, '\n', available - searched)) {
            TakeLine(static_cast<const char*>(hit), line);
            return true;
        }
    }
}

// Moves the unfinished line to the front of the buffer, grows the buffer when that line fills
// it, and appends what the next read gives.
void CLineReader::Refill() {
    const std::size_t tail = static_cast<std::size_t>(m_pEnd - m_pPos);
    char* buffer = m_pBuffer.get();
    if (tail == m_nCapacity) {
        // The line fills the whole buffer, so m_pPos is its start.
        buffer = AllocateOrThrow(m_pBuffer.get(), m_nCapacity * 2);
        m_pBuffer.release();  // realloc has taken it over
        m_pBuffer.reset(buffer);
        m_nCapacity *= 2;
    } else if (tail > 0 && m_pPos != buffer) {
        std::memmove(buffer, m_pPos, tail);
    }
    m_pPos = buffer;
    m_pEnd = buffer + tail;

    const std::size_t room = m_nCapacity - tail;
#ifdef _WIN32
    // One ReadFile takes at most 4 GiB; the buffer only grows that large for a line that long.
    DWORD got = 0;
    const DWORD ask = room < 0x80000000u ? static_cast<DWORD>(room) : 0x80000000u;
    if (!ReadFile(m_pFile, buffer + tail, ask, &got, nullptr) || got == 0) {
        m_bEof = true;  // end of file or a read error: either ends the file here
        got = 0;
    }
#else
    ssize_t got;
    do {
        got = ::read(m_nFd, buffer + tail, room);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        m_bEof = true;  // end of file or a read error: either ends the file here
        got = 0;
    }
#endif
    m_pEnd += got;
    m_nBytesRead += static_cast<std::int64_t>(got);
    // A regular file is at its end once its size has arrived: this saves a read per file.
    if (m_nFileSize > 0 && m_nBytesRead >= m_nFileSize) m_bEof = true;
    if (m_bEof) Close();
}
