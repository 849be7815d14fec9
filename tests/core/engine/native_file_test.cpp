// File names at the edge of Windows: UTF-8 inside, UTF-16 outside, and the \\?\ form.
#include "core/engine/NativeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32

TEST(NativeFile, NamesGoToUtf16AndBackWhole) {
    const std::wstring names[] = {
        L"plain.c",
        L"中文\\注释.c",
        L"Café naïve.h",
        L"emoji \U0001F600.cpp",
        L"lone \xD800 high.c",
        L"lone \xDC00 low.c",
        L"pair reversed \xDC00\xD800.c",
    };
    for (const std::wstring& name : names) {
        const std::string utf8 = Utf8FromWide(name);
        EXPECT_EQ(WideFromUtf8(utf8), name) << utf8;
        EXPECT_EQ(Utf8FromPath(PathFromUtf8(utf8)), utf8);
    }
    EXPECT_EQ(Utf8FromWide(L"Caf\u00E9 \U0001F600"), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
    // A byte that begins no character stands for itself as U+FFFD, and the rest still arrives.
    EXPECT_EQ(WideFromUtf8("a\xFF"
                           "b\xC3"),
              L"a\uFFFDb\uFFFD");
}

TEST(NativeFile, ExtendedLengthPathIsAbsoluteNormalAndPrefixed) {
    const std::wstring current = std::filesystem::current_path().native();
    const std::wstring drive = current.substr(0, 2);
    const struct {
        std::string path;
        std::wstring expected;
    } cases[] = {
        {"C:\\src\\aux.h", L"\\\\?\\C:\\src\\aux.h"},
        {"C:/a/./b/../c/", L"\\\\?\\C:\\a\\c"},
        {"C:\\", L"\\\\?\\C:\\"},
        {"\\\\server\\share\\x.c", L"\\\\?\\UNC\\server\\share\\x.c"},
        {"//server/share/a/../x.c", L"\\\\?\\UNC\\server\\share\\x.c"},
        {"\\\\?\\C:\\kept\\..\\as is", L"\\\\?\\C:\\kept\\..\\as is"},
        {"\\\\.\\NUL", L"\\\\.\\NUL"},
        {"sub/nul.c", L"\\\\?\\" + current + L"\\sub\\nul.c"},
        {"\\top.c", L"\\\\?\\" + drive + L"\\top.c"},
        {"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtendedLengthPath(c.path), c.expected) << c.path;
}

#else

// A name is its bytes, valid UTF-8 or not, so that every row leads back to its own file.
TEST(NativeFile, PathsAreTheBytesOfTheirNames) {
    for (const std::string name : {"bad\xFF.c", "中文/注释.c", "a\\b.c"}) {
        EXPECT_EQ(Utf8FromPath(PathFromUtf8(name)), name);
        EXPECT_EQ(OpenablePath(name).native(), name);
    }
}

#endif
