/*
 * Turns UTF-8 file names into the form the platform's calls take, and back. On Windows text
 * becomes UTF-16 and then an absolute, normalised, prefixed path; opening a C stream and building
 * an openable path both go through that one step. Elsewhere the bytes of a name pass through
 * unchanged. Failures come back as a null stream or an error code.
 */
#include "core/engine/NativeFile.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>

#include "core/text/Utf8.h"
#else
#include <unistd.h>
#endif

#ifdef _WIN32

namespace {

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    // substr cuts the count to the text's length, so a text shorter than the prefix compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view utf8) {
    std::wstring wide;
    // UTF-16 never needs more units than valid UTF-8 has bytes, so one allocation is enough.
    wide.reserve(utf8.size());
    // The loop has no step of its own: DecodeUtf8 must move i on, after a failure too.
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        // Surrogate code points are taken: they are how Utf8FromWide keeps a lone surrogate.
        AppendUtf16(wide, DecodeUtf8(utf8, i, code, true) ? code : U'\uFFFD');
    }
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    std::string utf8;
    utf8.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t code = static_cast<char16_t>(wide[i]);
        // A surrogate without its partner skips the joining and takes the three-byte branch below:
        // D800 becomes ED A0 80.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < wide.size()) {
            const char32_t low = static_cast<char16_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // For D83D DE00 this gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and the extra ++i
                // steps over the low half.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (code >> 18));
            utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(WideFromUtf8(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path) { return Utf8FromWide(path.native()); }

std::wstring ExtendedLengthPath(std::string_view utf8) {
    namespace fs = std::filesystem;
    const std::wstring wide = WideFromUtf8(utf8);
    // An empty name stays empty; otherwise it would become the current folder.
    if (wide.empty() || StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\\\.\\")) return wide;
    const auto isSeparator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    // \\server\share\...: std::filesystem here does not know a share as a root.
    const bool share = wide.size() > 2 && isSeparator(wide[0]) && isSeparator(wide[1]);
    // Not GetFullPathNameW: it turns a path ending in aux.h into \\.\aux, the very device.
    fs::path path(share ? wide.substr(2) : wide);
    // A share skips this block, as it is already absolute; its two leading separators return with
    // the UNC prefix, so \\srv\data\a.txt ends as \\?\UNC\srv\data\a.txt.
    if (!share && (!path.has_root_name() || !path.has_root_directory())) {
        std::error_code error;
        const fs::path current = fs::current_path(error);
        if (error) return wide;
        if (!path.has_root_name() && !path.has_root_directory()) {
            path = current / path;
        } else if (!path.has_root_name()) {
            path = current.root_name() / path;  // \src: the root of the current drive
        } else {
            return wide;  // C:src, relative to the drive's own current folder: left to Windows
        }
    }
    // Works on the text alone, without touching the disk: C:/src/../a.h becomes C:\a.h. The limit
    // of 3 below keeps the separator of a bare root such as C:\.
    std::wstring normal = path.lexically_normal().native();
    // \\?\ paths are taken literally, so a trailing separator would become an empty name.
    while (normal.size() > 3 && normal.back() == L'\\') normal.pop_back();
    return (share ? L"\\\\?\\UNC\\" : L"\\\\?\\") + normal;
}

std::filesystem::path OpenablePath(std::string_view utf8) {
    return std::filesystem::path(ExtendedLengthPath(utf8));
}

std::FILE* OpenNativeFile(const std::string& path, const char* mode) {
    // The narrow functions would read the path in the ANSI code page.
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(ExtendedLengthPath(path).c_str(), wideMode.c_str());
}

std::error_code RenameNativeFile(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

#else

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path OpenablePath(std::string_view utf8) { return PathFromUtf8(utf8); }

std::FILE* OpenNativeFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::error_code RenameNativeFile(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
    // POSIX rename replaces an existing target by itself, and errno is read before another call
    // can change it.
    if (std::rename(from.c_str(), to.c_str()) == 0) return {};
    return std::error_code(errno, std::generic_category());
}

#endif

#ifndef _WIN32
// Copying is deleted, so the descriptor is closed once; numbers obtained from Fd() are invalid
// afterwards.
CNativeFolder::~CNativeFolder() { ::close(m_nFd); }
#endif
