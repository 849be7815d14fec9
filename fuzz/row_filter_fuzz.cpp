// The filter's match against a plain dynamic-programming matcher over the characters of both
// texts. Input: the pattern, a NUL byte, the text (without the NUL byte, the text is the pattern
// itself).
#include <string_view>
#include <vector>

#include "core/fs/Paths.h"
#include "core/run/RowFilter.h"
#include "fuzz/FuzzSupport.h"

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The characters of text: a lead byte of 0xC0 or above and the continuation bytes after it, at
// most four bytes in all; any other byte alone.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i + 1;
        if (static_cast<unsigned char>(text[i]) >= 0xC0) {
            while (end < text.size() && end - i < 4 &&
                   (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
        }
        characters.push_back(text.substr(i, end - i));
        i = end;
    }
    return characters;
}

bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (Lower(a[k]) != Lower(b[k]) && !(IsPathSeparator(a[k]) && IsPathSeparator(b[k])))
            return false;
    }
    return true;
}

// reached[j]: the pattern read so far matches a part of the text that ends before character j.
bool ReferenceContains(std::string_view pattern, std::string_view text) {
    const std::vector<std::string_view> p = Characters(pattern);
    const std::vector<std::string_view> t = Characters(text);
    std::vector<bool> reached(t.size() + 1, true);  // the leading '*'
    for (std::string_view c : p) {
        if (c == "*") {
            for (std::size_t j = 1; j <= t.size(); ++j) reached[j] = reached[j] || reached[j - 1];
            continue;
        }
        for (std::size_t j = t.size(); j >= 1; --j)
            reached[j] = reached[j - 1] && (c == "?" || Same(c, t[j - 1]));
        reached[0] = false;
    }
    for (bool b : reached)
        if (b) return true;  // the trailing '*'
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view pattern = input.substr(0, nul);
    const std::string_view text = nul == std::string_view::npos ? input : input.substr(nul + 1);
    FUZZ_CHECK(ContainsWildcard(pattern, text) == ReferenceContains(pattern, text));
    return 0;
}
