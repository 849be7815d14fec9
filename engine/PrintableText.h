// Names as they may be shown where a control character would forge a line or a field, or
// command a terminal: the text report, the suspicious-line log and the progress line.
#pragma once

#include <string>

// Each byte 0-31 and 127 (CR, LF, tab, ESC, ...) becomes '?'; every other byte stays.
inline std::string MaskControlCharacters(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}
