#include "cli/ProgressLine.h"

#include <cstdlib>
#include <vector>

#include "cli/Console.h"
#include "core/text/PrintableText.h"
#include "core/text/TerminalColumns.h"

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

// Where the text's characters end, in bytes, and how many columns the text has up to each.
struct CharacterEnds {
    std::vector<std::size_t> bytes{0};
    std::vector<std::size_t> columns{0};
};

CharacterEnds EndsOf(const std::string& text) {
    CharacterEnds ends;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t columns = ReadColumns(text, i);
        ends.bytes.push_back(i);
        ends.columns.push_back(ends.columns.back() + columns);
    }
    return ends;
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
    // Measured in the terminal's columns, where a CJK character takes two: counted as one, a
    // line of them would wrap onto the next and every redraw would add a line.
    const std::size_t fixed = TerminalColumns(status) + gap.size();
    const CharacterEnds ends = EndsOf(path);
    const std::size_t pathColumns = ends.columns.back();
    if (fixed + pathColumns <= width) return status + gap + path;
    if (width >= fixed + ellipsis.size() + 2) {
        const std::size_t keep = width - fixed - ellipsis.size();
        const std::size_t head = keep / 3;  // the end of a path (the file name) says more
        const std::size_t tail = keep - head;
        // The most characters from the start within head columns, and from the end within
        // tail; a wide character with one column left over is left out.
        std::size_t headChars = 0;
        while (headChars + 1 < ends.columns.size() && ends.columns[headChars + 1] <= head)
            ++headChars;
        std::size_t tailStart = ends.columns.size() - 1;
        while (tailStart > headChars && pathColumns - ends.columns[tailStart - 1] <= tail)
            --tailStart;
        return status + gap + path.substr(0, ends.bytes[headChars]) + ellipsis +
               path.substr(ends.bytes[tailStart]);
    }
    // Too narrow for any of the path: the status matters more, its first parts most.
    while (TerminalColumns(status) > width) {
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
    const std::size_t columns = TerminalColumns(line);
    if (m_bEraseBySequence) {
        text += "\x1b[K";
    } else if (columns < m_nDrawnColumns) {
        text.append(m_nDrawnColumns - columns, ' ');
    }
    WriteText(m_pStream, text);
    std::fflush(m_pStream);
    m_nDrawnColumns = columns;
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
