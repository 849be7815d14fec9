#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// The one line on a terminal that shows how far a run has come and which file is being counted,
// rewritten in place and at most every ~80 ms so that drawing never slows the run. Silent when
// the stream is not a terminal.
class CProgressLine {
public:
    explicit CProgressLine(std::FILE* stream);
    ~CProgressLine();
    CProgressLine(const CProgressLine&) = delete;
    CProgressLine& operator=(const CProgressLine&) = delete;

    // Whether Show would draw now, so that the caller makes its status only for a drawing.
    bool Due() const;

    // The status, then the file at hand; drawn only when due.
    void Show(const std::string& status, const std::string& path);

    // Leaves the line empty, the cursor at its start, as if nothing had been drawn.
    void Erase();

    // The progress text fitted into width columns: the path loses its middle first, then the
    // status its last parts (separated by ", "), so that the first of them shows longest.
    static std::string FitLine(const std::string& status, const std::string& path,
                               std::size_t width);

private:
    std::size_t TerminalWidth() const;
    void Draw(const std::string& line);

    std::FILE* m_pStream;
    bool m_bEnabled;
    bool m_bDrawn = false;
    bool m_bEraseBySequence = true;  // false: erase with spaces over what was drawn before
    std::size_t m_nDrawnColumns = 0;
    std::optional<unsigned long> m_nRestoreMode;  // the console mode to give back at the end
    std::chrono::steady_clock::time_point m_tLastDraw{};
};
