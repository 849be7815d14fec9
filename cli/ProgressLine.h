#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// The one line on a terminal that shows which file is being counted, rewritten in place and
// at most every ~80 ms so that drawing never slows the run. Silent when the stream is not a
// terminal.
class CProgressLine {
public:
    explicit CProgressLine(std::FILE* stream);
    ~CProgressLine();
    CProgressLine(const CProgressLine&) = delete;
    CProgressLine& operator=(const CProgressLine&) = delete;

    // filesSoFar counts the files finished before this one.
    void Show(const std::string& path, std::uint64_t filesSoFar);

    // Replaces the progress with the completion text and ends the line.
    void Finish(const std::string& text);

    // The progress text fitted into width columns of a terminal: the path loses its middle
    // first.
    static std::string FitLine(const std::string& path, std::uint64_t filesSoFar,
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
