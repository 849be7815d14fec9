#include "core/engine/TextContent.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

bool StartsWith(const char* bytes, std::size_t size, const char* mark, std::size_t markSize) {
    return size >= markSize && std::memcmp(bytes, mark, markSize) == 0;
}

// Writes the character c as UTF-8; returns the bytes written.
std::size_t PutUtf8(std::uint32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xc0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3f));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xe0 | c >> 12);
        out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3f));
        out[2] = static_cast<char>(0x80 | (c & 0x3f));
        return 3;
    }
    out[0] = static_cast<char>(0xf0 | c >> 18);
    out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3f));
    out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3f));
    out[3] = static_cast<char>(0x80 | (c & 0x3f));
    return 4;
}

constexpr std::uint32_t kReplacement = 0xfffd;

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

}  // namespace

TextContent SniffTextContent(const char* bytes, std::size_t size) {
    if (size == 0) return TextContent::kText;
    // A byte-order mark of UTF-16 comes first: such text is full of NULs.
    if (StartsWith(bytes, size, "\xff\xfe", 2)) return TextContent::kUtf16Le;
    if (StartsWith(bytes, size, "\xfe\xff", 2)) return TextContent::kUtf16Be;
    if (std::memchr(bytes, 0, std::min(size, kBinaryProbeBytes)) != nullptr) {
        return TextContent::kBinary;
    }
    if (StartsWith(bytes, size, "\xef\xbb\xbf", 3)) return TextContent::kUtf8Bom;
    return TextContent::kText;
}

std::size_t ByteOrderMarkBytes(TextContent content) {
    switch (content) {
        case TextContent::kUtf8Bom:
            return 3;
        case TextContent::kUtf16Le:
        case TextContent::kUtf16Be:
            return 2;
        case TextContent::kText:
        case TextContent::kBinary:
            break;
    }
    return 0;
}

CUtf16Decoder::CUtf16Decoder(bool bigEndian) : m_bBigEndian(bigEndian) {
    // The low byte of a unit below 0x80, its high byte 0: in memory 80 FF per unit for UTF-16 LE,
    // FF 80 for BE.
    const bool sameOrder = bigEndian == (std::endian::native == std::endian::big);
    m_nNotAscii = sameOrder ? 0xff80ff80ff80ff80u : 0x80ff80ff80ff80ffu;
}

std::size_t CUtf16Decoder::Decode(const char*& in, const char* inEnd, char* out, std::size_t room,
                                  bool last) const {
    char* const start = out;
    char* const outEnd = out + room;
    const std::size_t low = m_bBigEndian ? 1 : 0;  // where a unit's low byte is
    while (outEnd - out >= static_cast<std::ptrdiff_t>(kMaxStepBytes)) {
        const std::ptrdiff_t left = inEnd - in;
        // Four units of ASCII at a time: the bulk of source text.
        if (left >= 8 && outEnd - out >= 8) {
            std::uint64_t word;
            std::memcpy(&word, in, 8);
            if ((word & m_nNotAscii) == 0) {
                out[0] = in[low];
                out[1] = in[2 + low];
                out[2] = in[4 + low];
                out[3] = in[6 + low];
                in += 8;
                out += 4;
                continue;
            }
        }
        if (left < 2) {
            if (left == 1 && last) {
                out += PutUtf8(kReplacement, out);  // half a unit: the text ends inside it
                ++in;
            }
            break;
        }
        const std::uint32_t unit = Unit(in);
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
            in += 2;
            continue;
        }
        if (IsHighSurrogate(unit)) {
            if (left < 4 && !last) break;  // its partner may be in the next bytes
            if (left >= 4 && IsLowSurrogate(Unit(in + 2))) {
                const std::uint32_t c = 0x10000 + ((unit - 0xd800) << 10) + (Unit(in + 2) - 0xdc00);
                out += PutUtf8(c, out);
                in += 4;
                continue;
            }
            // Alone: the unit after it is judged on its own.
            out += PutUtf8(kReplacement, out);
            in += 2;
            continue;
        }
        out += PutUtf8(IsLowSurrogate(unit) ? kReplacement : unit, out);
        in += 2;
    }
    return static_cast<std::size_t>(out - start);
}
