// Names as they may be shown where a control character would forge a line or a field, command a
// terminal or turn the text around it: the text report, the suspicious-line log and the
// progress line write each as '?'; the window's list shows each as a visible mark.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/text/Utf8.h"

// The characters no name shows as they are: the C0 controls (0-31: CR, LF, tab, ESC, ...), DEL,
// the C1 controls (U+0080-U+009F, such as the CSI U+009B) and the bidirectional embeddings,
// overrides and isolates (U+202A-U+202E, U+2066-U+2069), which would show rtl<U+202E>gpj.c as
// rtlc.jpg.
inline bool IsControlCharacter(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

// Reads the character that begins at text[i] and moves i past it; true when it is a control
// character. A byte that begins no well-formed UTF-8 character is read alone and is none: a
// terminal of UTF-8 shows it as U+FFFD.
inline bool ReadControlCharacter(std::string_view text, std::size_t& i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
        ++i;
        return byte < 0x20 || byte == 0x7F;
    }
    char32_t code = 0;
    return DecodeUtf8(text, i, code) && IsControlCharacter(code);
}

// True when the text holds a control character; quick for the names that hold none.
inline bool HasControlCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (ReadControlCharacter(text, i)) return true;
    }
    return false;
}

// The text with each control character as one '?'.
inline std::string MaskControlCharacters(std::string text) {
    if (!HasControlCharacters(text)) return text;
    std::string masked;
    masked.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        if (ReadControlCharacter(text, i)) {
            masked += '?';
        } else {
            masked.append(text, start, i - start);
        }
    }
    return masked;
}

// The same for the part of text from text[from] on; what comes before stays.
inline void MaskControlCharactersFrom(std::string& text, std::size_t from) {
    if (!HasControlCharacters(std::string_view(text).substr(from))) return;
    text = text.substr(0, from) + MaskControlCharacters(text.substr(from));
}

// The text with each control character as a visible mark: "⟨U+202E⟩".
inline std::string MarkControlCharacters(std::string_view text) {
    std::string marked;
    marked.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = i;
        char32_t code = 0;
        if (DecodeUtf8(text, next, code) && IsControlCharacter(code)) {
            char mark[24];
            std::snprintf(mark, sizeof mark, "\u27E8U+%04X\u27E9", static_cast<unsigned>(code));
            marked += mark;
        } else {
            marked.append(text, i, next - i);
        }
        i = next;
    }
    return marked;
}
