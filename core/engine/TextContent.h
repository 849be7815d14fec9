// What a file's bytes are, told from its first bytes before any classifier sees them, and the
// decoding of UTF-16 text to UTF-8 as it streams, so that every classifier judges UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

enum class TextContent : std::uint8_t {
    kText,     // the bytes as they are: ASCII, UTF-8 or a single-byte code page
    kUtf8Bom,  // UTF-8 after a byte-order mark, which is no part of the first line
    kUtf16Le,  // UTF-16 after its byte-order mark FF FE, decoded to UTF-8
    kUtf16Be,  // UTF-16 after FE FF, decoded to UTF-8
    kBinary,   // a NUL among the first bytes: no text, and so no lines
};

// The first bytes that tell text from binary, as git tells them: a NUL among them makes a file
// binary; one after them does not.
inline constexpr std::size_t kBinaryProbeBytes = 8000;

// The content of a text whose first bytes are [bytes, bytes + size): all of them when the text
// is shorter than kBinaryProbeBytes, otherwise at least that many.
TextContent SniffTextContent(const char* bytes, std::size_t size);

// The bytes of the byte-order mark that starts a text of content, which are not text.
std::size_t ByteOrderMarkBytes(TextContent content);

// Whether content is UTF-16, which is read through a decoder.
inline bool IsUtf16(TextContent content) {
    return content == TextContent::kUtf16Le || content == TextContent::kUtf16Be;
}

// Turns UTF-16 code units into UTF-8, in pieces of any size. A unit that is no character (a
// surrogate without its partner, an odd byte at the end) becomes U+FFFD.
class CUtf16Decoder {
public:
    // The most bytes one step writes: a character beyond the first plane.
    static constexpr std::size_t kMaxStepBytes = 4;

    explicit CUtf16Decoder(bool bigEndian = false);

    // Decodes from in, up to inEnd, into out while room for a step is left; returns the bytes
    // written and moves in past what it took. Without last, a unit cut off at inEnd, or a high
    // surrogate whose partner may follow, is left for the next call with more bytes after it;
    // with last, inEnd is the end of the text and every byte before it is taken.
    std::size_t Decode(const char*& in, const char* inEnd, char* out, std::size_t room,
                       bool last) const;

private:
    std::uint32_t Unit(const char* p) const {
        const auto b0 = static_cast<unsigned char>(p[0]);
        const auto b1 = static_cast<unsigned char>(p[1]);
        return m_bBigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    }

    bool m_bBigEndian;
    // The bits of eight bytes, as loaded into a word, that are clear in four units of ASCII.
    std::uint64_t m_nNotAscii;
};
