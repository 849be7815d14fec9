// Reading a text reader's windows back as a classifier takes them, checking each on the way.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/engine/TextReader.h"

// Takes every window as a classifier would, going on from resume(window) each time, and checks
// what each one shows: the text's own bytes at the right offsets, the lookbehind before them and
// the lookahead after the limit. Returns the text put together again.
template <class Resume>
inline std::string ReadAll(CTextReader& reader, std::string_view text, Resume resume) {
    std::string got;
    CTextWindow window;
    const char* next = nullptr;
    while (reader.NextWindow(window, next)) {
        const auto offset = static_cast<std::size_t>(window.offset);
        EXPECT_EQ(offset, got.size());
        const std::size_t size = static_cast<std::size_t>(window.end - window.begin);
        EXPECT_EQ(std::string_view(window.begin, size), text.substr(offset, size));
        const std::size_t behind = std::min(offset, kWindowLookbehind);
        EXPECT_EQ(std::string_view(window.begin - behind, behind),
                  text.substr(offset - behind, behind));
        if (window.eof) {
            EXPECT_EQ(window.limit, window.end);
            EXPECT_EQ(offset + size, text.size());
        } else {
            EXPECT_EQ(std::size_t(window.end - window.limit), kWindowLookahead);
        }
        next = resume(window);
        got.append(window.begin, next);
    }
    return got;
}
