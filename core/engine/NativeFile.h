// File names at the edge of the platform: UTF-8 text inside Tallix, the platform's own form at
// every call that names a file; and the open folder that the files of a folder walk are opened
// in.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// The path named by UTF-8 text. On Windows a std::filesystem::path made from a plain std::string
// reads it in the ANSI code page, so every path made from our text goes through here.
std::filesystem::path PathFromUtf8(std::string_view utf8);

// The UTF-8 text of a path, the inverse of PathFromUtf8.
std::string Utf8FromPath(const std::filesystem::path& path);

// The path to give std::filesystem and the file streams for the file named by UTF-8 text: on
// Windows its extended-length form (see ExtendedLengthPath), so that names such as aux.h and
// paths of any length reach the file.
std::filesystem::path OpenablePath(std::string_view utf8);

// Opens a C stream on a UTF-8 path, on every platform.
std::FILE* OpenNativeFile(const std::string& path, const char* mode);

// Renames a file onto another (paths as OpenablePath gives them), replacing it if there is one.
// std::filesystem::rename does not take extended-length paths on Windows.
std::error_code RenameNativeFile(const std::filesystem::path& from,
                                 const std::filesystem::path& to);

#ifdef _WIN32
// UTF-8 and UTF-16 both ways. A name Windows holds with a lone surrogate keeps it through the
// round trip (as the three bytes of its code point), so that such a file can still be opened.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The path as the wide API takes it at any length: absolute, with backslashes and without "."
// or ".." steps, behind \\?\ (\\?\UNC\ for a share). Behind that prefix Windows takes every name
// literally, so a file named aux.h or nul.txt is that file and not a device. A path that begins
// with \\?\ or \\.\ is kept as it is.
std::wstring ExtendedLengthPath(std::string_view utf8);
#endif

// An open folder, shared by the walk and the files in it still to be counted, which are opened
// relative to it: so a file is opened whatever the length of its full path, and its folder is
// looked up once, not once per file. Only POSIX systems have one; on Windows files are opened by
// their full paths.
class CNativeFolder;

#ifndef _WIN32
class CNativeFolder {
public:
    explicit CNativeFolder(int fd) : m_nFd(fd) {}  // takes the descriptor over
    ~CNativeFolder();
    CNativeFolder(const CNativeFolder&) = delete;
    CNativeFolder& operator=(const CNativeFolder&) = delete;

    int Fd() const { return m_nFd; }

private:
    int m_nFd;
};
#endif
