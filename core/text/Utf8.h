// UTF-8 read a character at a time, and UTF-16 written, for the workbook's text and for file
// names on Windows.
#pragma once

#include <cstddef>
#include <string_view>

// Reads the character that begins at text[i] and moves i past it. A byte that begins no
// well-formed character is passed over alone, and the result is false. Surrogate code points
// are well-formed only with allowSurrogates: UTF-8 has none, but a Windows name may hold a lone
// one, which the generalised form of UTF-8 keeps.
inline bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& code,
                       bool allowSurrogates = false) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        code = lead;
        ++i;
        return true;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    }
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        valid = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
    }
    valid = valid && code >= minimum && code <= 0x10FFFF &&
            (allowSurrogates || code < 0xD800 || code > 0xDFFF);
    i += valid ? length : 1;
    return valid;
}

// Appends a code point as UTF-16: one unit, or a surrogate pair beyond the BMP.
template <class String>
void AppendUtf16(String& out, char32_t code) {
    using Unit = typename String::value_type;
    if (code >= 0x10000) {
        code -= 0x10000;
        out += static_cast<Unit>(0xD800 + (code >> 10));
        out += static_cast<Unit>(0xDC00 + (code & 0x3FF));
    } else {
        out += static_cast<Unit>(code);
    }
}
