// Names as they may be shown where a control character would forge a line or a field, or
// command a terminal: the text report, the suspicious-line log and the progress line.
#pragma once

#include <cstddef>
#include <string>

// Each byte 0-31 and 127 (CR, LF, tab, ESC, ...) from text[from] on becomes '?'; every other byte
// stays.
inline void MaskControlCharactersFrom(std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        char& c = text[i];
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
}

// The text with each byte 0-31 and 127 as '?'.
inline std::string MaskControlCharacters(std::string text) {
    MaskControlCharactersFrom(text, 0);
    return text;
}
