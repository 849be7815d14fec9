#include "core/engine/TextReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "core/engine/NativeFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Large enough that almost every source file arrives in one read, small enough to stay in cache.
constexpr std::size_t kBufferBytes = 256 * 1024;
// A window must hold more than its lookahead, or it could judge nothing.
constexpr std::size_t kSmallestBuffer = 2 * kWindowLookahead;
static_assert(kBufferBytes >= kBinaryProbeBytes, "a file's first bytes are judged in its window");

// One spare buffer per thread, so counting many small files allocates nothing per file; freed
// when the thread ends.
#ifdef _WIN32
struct CSpareBuffer {
    char* pBuffer = nullptr;
    ~CSpareBuffer() { std::free(pBuffer); }
};
thread_local CSpareBuffer t_spare;

char* TakeSpareBuffer() { return std::exchange(t_spare.pBuffer, nullptr); }

void KeepSpareBuffer(char* buffer) {
    if (t_spare.pBuffer == nullptr) {
        t_spare.pBuffer = buffer;
    } else {
        std::free(buffer);
    }
}
#else
// Held by a thread key, not by a thread-local object with a destructor: glibc aborts the process
// when it cannot allocate the record of such a destructor, as a run at its memory limit may on a
// new thread. A key that cannot be made or set keeps no spare.
struct CSpareKey {
    pthread_key_t key{};
    bool made = pthread_key_create(&key, std::free) == 0;
};

const CSpareKey& SpareKey() {
    static const CSpareKey spare;
    return spare;
}

char* TakeSpareBuffer() {
    const CSpareKey& spare = SpareKey();
    if (!spare.made) return nullptr;
    char* buffer = static_cast<char*>(pthread_getspecific(spare.key));
    if (buffer != nullptr) pthread_setspecific(spare.key, nullptr);
    return buffer;
}

void KeepSpareBuffer(char* buffer) {
    const CSpareKey& spare = SpareKey();
    if (!spare.made || pthread_getspecific(spare.key) != nullptr ||
        pthread_setspecific(spare.key, buffer) != 0)
        std::free(buffer);
}
#endif

char* AllocateOrThrow(std::size_t size) {
    void* p = std::malloc(size);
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
    }
    // The descriptor keeps O_NONBLOCK, which a regular file's reads do not heed on the usual file
    // systems; where they do, the first read that would wait clears it (see Fill).
    if (result != OpenResult::kOpened) {
        ::close(fd);
        fd = -1;
    }
    return result;
}
#endif

}  // namespace

CTextReader::CTextReader() : m_nCapacity(kBufferBytes) {}

CTextReader::CTextReader(std::size_t bufferBytes)
    : m_nCapacity(std::max(bufferBytes, kSmallestBuffer)) {}

CTextReader::CTextReader(std::string_view text)
    : m_source(Source::kInPlace),
      m_nCapacity(kBufferBytes),
      m_bDone(false),
      m_nBytesRead(static_cast<std::int64_t>(text.size())),
      m_nFileSize(static_cast<std::int64_t>(text.size())),
      m_text(text) {}

CTextReader::CTextReader(std::string_view text, std::size_t bufferBytes, std::size_t pieceBytes)
    : m_source(Source::kPieces),
      m_nCapacity(std::max(bufferBytes, kSmallestBuffer)),
      m_nFileSize(static_cast<std::int64_t>(text.size())),
      m_text(text),
      m_nPieceBytes(std::max<std::size_t>(pieceBytes, 1)) {
    StartBuffered();
}

CTextReader::~CTextReader() {
    Close();
    if (m_pBuffer && m_nCapacity == kBufferBytes) KeepSpareBuffer(m_pBuffer.release());
}

OpenResult CTextReader::OpenFile(const std::string& path, const CNativeFolder* folder) {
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
        // The reason as the C library would give it, so that a run tells it as on POSIX.
        switch (GetLastError()) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
                m_nOpenError = ENOENT;
                break;
            case ERROR_ACCESS_DENIED:
                m_nOpenError = EACCES;
                break;
            case ERROR_SHARING_VIOLATION:
            case ERROR_LOCK_VIOLATION:
                m_nOpenError = EBUSY;
                break;
            default:
                m_nOpenError = EIO;
                break;
        }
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
    if (opened != OpenResult::kOpened) {
        m_nOpenError = opened == OpenResult::kCannotOpen ? errno : 0;
        return opened;
    }
    // Files such as those of /proc report 0 and still hold text: those are read to their end.
    m_nFileSize = static_cast<std::int64_t>(info.st_size);
    m_bBlocking = false;
#endif
    m_source = Source::kFile;
    StartBuffered();
    return OpenResult::kOpened;
}

void CTextReader::StartBuffered() {
    if (!m_pBuffer) {
        char* spare = m_nCapacity == kBufferBytes ? TakeSpareBuffer() : nullptr;
        m_pBuffer.reset(spare ? spare : AllocateOrThrow(kWindowLookbehind + m_nCapacity));
    }
    m_pBegin = m_pEnd = m_pBuffer.get() + kWindowLookbehind;
    m_nOffset = 0;
    m_nBytesRead = 0;
    m_bStarted = false;
    m_bPrefetched = false;
    m_bEof = false;
    m_bDone = false;
    m_bSourceEof = false;
    m_content = TextContent::kText;
    m_nStagedBegin = m_nStagedEnd = 0;
}

// Large enough for the first bytes that are judged, and for a window's worth of UTF-16.
void CTextReader::EnsureStaging() {
    if (m_pStaging) return;
    m_nStagingCapacity = std::max(m_nCapacity, kBinaryProbeBytes);
    m_pStaging.reset(AllocateOrThrow(m_nStagingCapacity));
}

void CTextReader::Close() {
#ifdef _WIN32
    if (m_pFile != nullptr) CloseHandle(m_pFile);
    m_pFile = nullptr;
#else
    if (m_nFd >= 0) ::close(m_nFd);
    m_nFd = -1;
#endif
}

void CTextReader::CFreeBuffer::operator()(char* p) const { std::free(p); }

#ifndef _WIN32
// The file system heeds O_NONBLOCK for this file, and a read would have waited: from now on its
// reads wait for the disk as reads do. O_NONBLOCK is the only status flag it was opened with.
bool CTextReader::Block() {
    if (m_bBlocking) return false;
    m_bBlocking = true;
    return ::fcntl(m_nFd, F_SETFL, 0) == 0;
}
#endif

std::int64_t CTextReader::Size() const { return m_nFileSize >= 0 ? m_nFileSize : m_nBytesRead; }

bool CTextReader::NextWindow(CTextWindow& window, const char* resume) {
    if (m_bDone) return false;
    if (m_source == Source::kInPlace) {
        m_content = SniffTextContent(m_text.data(), m_text.size());
        if (!IsUtf16(m_content)) {
            m_bDone = true;
            if (m_content == TextContent::kBinary) return false;
            const char* const end = m_text.data() + m_text.size();
            window = {m_text.data() + ByteOrderMarkBytes(m_content), end, end, 0, true};
            return true;
        }
        // UTF-16 is decoded into the buffer, as from a file that gives it all in one read.
        m_source = Source::kPieces;
        m_nPieceBytes = m_text.size();
        StartBuffered();
    }
    if (!m_bStarted) {
        m_bStarted = true;
        if (!std::exchange(m_bPrefetched, false)) FillFirstWindow();
        if (m_content == TextContent::kBinary) {
            m_bDone = true;
            return false;
        }
    } else {
        if (m_bEof) {
            m_bDone = true;
            return false;
        }
        // The bytes from resume on come again, with the lookbehind before them.
        const std::size_t kept = static_cast<std::size_t>(m_pEnd - resume);
        std::memmove(m_pBuffer.get(), resume - kWindowLookbehind, kWindowLookbehind + kept);
        m_nOffset += resume - m_pBegin;
        m_pEnd = m_pBuffer.get() + kWindowLookbehind + kept;
        FillWindow();
    }
    window = {m_pBegin, m_bEof ? m_pEnd : m_pEnd - kWindowLookahead, m_pEnd, m_nOffset, m_bEof};
    return true;
}

void CTextReader::Prefetch() {
    if (m_bDone || m_bStarted || m_bPrefetched || m_source == Source::kInPlace) return;
    FillFirstWindow();
    m_bPrefetched = true;
}

std::string_view CTextReader::PeekStart(std::size_t most) {
    if (m_source == Source::kInPlace) {
        const TextContent content = SniffTextContent(m_text.data(), m_text.size());
        if (content == TextContent::kBinary || IsUtf16(content)) return {};
        return m_text.substr(ByteOrderMarkBytes(content)).substr(0, most);
    }
    if (m_bDone || m_bStarted) return {};
    Prefetch();
    if (m_content == TextContent::kBinary || !m_pBegin) return {};
    return std::string_view(
        m_pBegin, std::min<std::size_t>(static_cast<std::size_t>(m_pEnd - m_pBegin), most));
}

void CTextReader::FillFirstWindow() {
    ProbeContent();
    if (m_content != TextContent::kBinary) FillWindow();
}

// Reads the file's first bytes, as many as tell what they are, and sets the reading up for that
// content: a byte-order mark passed over, UTF-16 sent to the decoder, a binary file closed.
void CTextReader::ProbeContent() {
    std::size_t markBytes = 0;
    if (m_source == Source::kPieces) {
        // The text is in memory: its first bytes can be looked at before they are read.
        m_content = SniffTextContent(m_text.data(), m_text.size());
        markBytes = ByteOrderMarkBytes(m_content);
        m_nBytesRead += static_cast<std::int64_t>(markBytes);
    } else {
        // Into the window where it can hold them, so that an ordinary file is read only once.
        const bool inWindow = m_nCapacity >= kBinaryProbeBytes;
        if (!inWindow) EnsureStaging();
        char* const into = inWindow ? m_pEnd : m_pStaging.get();
        const std::size_t capacity = inWindow ? m_nCapacity : m_nStagingCapacity;
        std::size_t got = 0;
        while (got < kBinaryProbeBytes && !m_bSourceEof) {
            got += ReadSource(into + got, capacity - got);
        }
        m_content = SniffTextContent(into, got);
        markBytes = std::min(ByteOrderMarkBytes(m_content), got);
        if (inWindow && IsUtf16(m_content)) {
            // The window is for the decoded text: what was read waits to be decoded.
            EnsureStaging();
            std::memcpy(m_pStaging.get(), into + markBytes, got - markBytes);
            m_nStagedEnd = got - markBytes;
        } else if (inWindow) {
            if (markBytes > 0) std::memmove(into, into + markBytes, got - markBytes);
            m_pEnd += got - markBytes;
        } else {
            m_nStagedBegin = markBytes;
            m_nStagedEnd = got;
        }
    }
    if (m_content == TextContent::kBinary) {
        Close();
        m_bSourceEof = true;
        m_nStagedBegin = m_nStagedEnd = 0;
    }
    if (IsUtf16(m_content)) {
        EnsureStaging();
        m_decoder = CUtf16Decoder(m_content == TextContent::kUtf16Be);
    }
    m_bEof = m_bSourceEof && Staged() == 0;
}

// Reads until the window holds more than its lookahead, or the text has ended.
void CTextReader::FillWindow() {
    while (!m_bEof && static_cast<std::size_t>(m_pEnd - m_pBegin) <= kWindowLookahead) Fill();
}

// Appends to the window what the next read gives, or what waits in the staging buffer. The
// window has room for more than its lookahead, and so for a step of the decoder.
void CTextReader::Fill() {
    const std::size_t room = m_nCapacity - static_cast<std::size_t>(m_pEnd - m_pBegin);
    if (IsUtf16(m_content)) {
        if (Staged() < 2 * CUtf16Decoder::kMaxStepBytes && !m_bSourceEof) {
            // Too little to be sure of a whole character: the rest moves up for more after it.
            std::memmove(m_pStaging.get(), m_pStaging.get() + m_nStagedBegin, Staged());
            m_nStagedEnd = Staged();
            m_nStagedBegin = 0;
            m_nStagedEnd +=
                ReadSource(m_pStaging.get() + m_nStagedEnd, m_nStagingCapacity - m_nStagedEnd);
        }
        const char* in = m_pStaging.get() + m_nStagedBegin;
        m_pEnd += m_decoder.Decode(in, m_pStaging.get() + m_nStagedEnd, m_pEnd, room, m_bSourceEof);
        m_nStagedBegin = static_cast<std::size_t>(in - m_pStaging.get());
    } else if (Staged() > 0) {
        const std::size_t moved = std::min(room, Staged());
        std::memcpy(m_pEnd, m_pStaging.get() + m_nStagedBegin, moved);
        m_pEnd += moved;
        m_nStagedBegin += moved;
    } else {
        m_pEnd += ReadSource(m_pEnd, room);
    }
    m_bEof = m_bSourceEof && Staged() == 0;
}

// Reads what one read of the file gives into the room (never 0 bytes) at into; returns the bytes
// read, none once the file has ended.
std::size_t CTextReader::ReadSource(char* into, std::size_t room) {
    if (m_bSourceEof) return 0;
    std::size_t got = 0;
    if (m_source == Source::kPieces) {
        got =
            std::min({room, m_nPieceBytes, m_text.size() - static_cast<std::size_t>(m_nBytesRead)});
        std::memcpy(into, m_text.data() + m_nBytesRead, got);
        if (got == 0) m_bSourceEof = true;
    } else {
#ifdef _WIN32
        DWORD read = 0;
        if (!ReadFile(m_pFile, into, static_cast<DWORD>(room), &read, nullptr) || read == 0) {
            m_bSourceEof = true;  // end of file or a read error: either ends the file here
        }
        got = read;
#else
        ssize_t n = ::read(m_nFd, into, room);
        while (n < 0 &&
               (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) && Block()))) {
            n = ::read(m_nFd, into, room);
        }
        if (n <= 0) {
            m_bSourceEof = true;  // end of file or a read error: either ends the file here
        } else {
            got = static_cast<std::size_t>(n);
        }
#endif
    }
    m_nBytesRead += static_cast<std::int64_t>(got);
    // A regular file is at its end once its size has arrived: this saves a read per file.
    if (m_nFileSize > 0 && m_nBytesRead >= m_nFileSize) m_bSourceEof = true;
    if (m_bSourceEof) Close();
    return got;
}
