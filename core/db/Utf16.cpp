/*
 * Converts one character at a time, relying on DecodeUtf8 to advance i, even past a malformed
 * byte.
 */
#include "core/db/Utf16.h"

#include "core/text/Utf8.h"

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        AppendUtf16(result, DecodeUtf8(text, i, code) ? code : U'\uFFFD');
    }
    return result;
}
