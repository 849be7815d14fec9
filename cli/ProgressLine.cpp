#include "cli/ProgressLine.h"

#include <cstdlib>

#include "cli/Console.h"
#include "core/text/PrintableText.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(80);
constexpr std::size_t kFallbackWidth = 80;

bool IsTerminal(std::FILE* stream) {
#if defined(_WIN32)
    return IsWindowsConsole(stream);  // _isatty is true for NUL as well
#else
    return isatty(fileno(stream)) != 0;
#endif
}

#if defined(_WIN32)
HANDLE ConsoleHandle(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}
#endif

// Bytes that start a character, so that a UTF-8 name is counted and cut by characters.
bool IsLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

std::size_t CharCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) count += IsLeadByte(c);
    return count;
}

// Byte offset of character number index (or the end).
std::size_t OffsetOfChar(const std::string& text, std::size_t index) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLeadByte(text[i])) {
            if (seen == index) return i;
            ++seen;
        }
    }
    return text.size();
}

}  // namespace

CProgressLine::CProgressLine(std::FILE* stream)
    : m_pStream(stream), m_bEnabled(IsTerminal(stream)) {
#if defined(_WIN32)
    // A Windows console understands the erase sequence only with this mode; one that cannot
    // have it gets spaces instead.
    DWORD mode = 0;
    const HANDLE console = ConsoleHandle(stream);
    if (m_bEnabled && GetConsoleMode(console, &mode)) {
        m_bEraseBySequence = (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
        if (!m_bEraseBySequence &&
            SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
            m_bEraseBySequence = true;
            m_nRestoreMode = mode;
        }
    }
#endif
}

CProgressLine::~CProgressLine() {
#if defined(_WIN32)
    if (m_nRestoreMode) SetConsoleMode(ConsoleHandle(m_pStream), *m_nRestoreMode);
#endif
}

std::string CProgressLine::FitLine(const std::string& rawStatus, const std::string& rawPath,
                                   std::size_t width) {
    // A name may hold control characters; written raw they would move the cursor.
    const std::string path = MaskControlCharacters(rawPath);
    std::string status = MaskControlCharacters(rawStatus);
    const std::string gap = "  ";
    const std::string ellipsis = "...";
    const std::size_t fixed = CharCount(status) + gap.size();
    const std::size_t pathChars = CharCount(path);
    if (fixed + pathChars <= width) return status + gap + path;
    if (width >= fixed + ellipsis.size() + 2) {
        const std::size_t keep = width - fixed - ellipsis.size();
        const std::size_t head = keep / 3;  // the end of a path (the file name) says more
        const std::size_t tail = keep - head;
        return status + gap + path.substr(0, OffsetOfChar(path, head)) + ellipsis +
               path.substr(OffsetOfChar(path, pathChars - tail));
    }
    // Too narrow for any of the path: the status matters more, its first parts most.
    while (CharCount(status) > width) {
        const std::size_t part = status.rfind(", ");
        if (part == std::string::npos) return std::string();
        status.resize(part);
    }
    return status;
}

std::size_t CProgressLine::TerminalWidth() const {
#if defined(_WIN32)
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(ConsoleHandle(m_pStream), &info) &&
        info.srWindow.Right >= info.srWindow.Left)
        return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
#else
    winsize size{};
    if (ioctl(fileno(m_pStream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
    if (const char* columns = std::getenv("COLUMNS")) {
        const long value = std::strtol(columns, nullptr, 10);
        if (value > 0) return static_cast<std::size_t>(value);
    }
    return kFallbackWidth;
}

void CProgressLine::Draw(const std::string& line) {
    // Carriage return, the text, then erase what a longer earlier line left behind.
    std::string text = "\r" + line;
    const std::size_t chars = CharCount(line);
    if (m_bEraseBySequence) {
        text += "\x1b[K";
    } else if (chars < m_nDrawnChars) {
        text.append(m_nDrawnChars - chars, ' ');
    }
    WriteText(m_pStream, text);
    std::fflush(m_pStream);
    m_nDrawnChars = chars;
    m_bDrawn = true;
}

bool CProgressLine::Due() const {
    return m_bEnabled &&
           (!m_bDrawn || std::chrono::steady_clock::now() - m_tLastDraw >= kRedrawInterval);
}

void CProgressLine::Show(const std::string& status, const std::string& path) {
    if (!Due()) return;
    m_tLastDraw = std::chrono::steady_clock::now();
    // One column short of the width, so that the cursor never wraps onto a new line.
    const std::size_t width = TerminalWidth();
    Draw(FitLine(status, path, width > 1 ? width - 1 : width));
}

void CProgressLine::Erase() {
    if (!m_bDrawn) return;
    Draw("");
    if (!m_bEraseBySequence) {
        std::fputs("\r", m_pStream);
        std::fflush(m_pStream);
    }
    m_bDrawn = false;
}
