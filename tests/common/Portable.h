// What the tests need of the operating system, in one form for every platform: environment
// variables, symbolic links, files that cannot be opened or are held open by someone else, and
// the separator the counting run joins paths with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/engine/NativeFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>
#endif

// A portable path ("tree/sub/a.c") with the separator of this platform.
inline std::string Native(std::string path) {
#ifdef _WIN32
    for (char& c : path)
        if (c == '/') c = '\\';
#endif
    return path;
}

inline void SetEnvironment(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _wputenv_s(WideFromUtf8(name).c_str(), WideFromUtf8(value).c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void UnsetEnvironment(const std::string& name) {
#ifdef _WIN32
    _wputenv_s(WideFromUtf8(name).c_str(), L"");  // an empty value removes the variable
#else
    unsetenv(name.c_str());
#endif
}

inline constexpr const char* kNoSymbolicLinks =
    "this Windows account may not make symbolic links (that needs Developer Mode or the "
    "Create Symbolic Link right), or the system only pretends to (Wine)";

// Makes link name target (relative to the link's folder, or absolute). On POSIX a failure fails
// the test; on Windows it may be refused, and the caller skips with kNoSymbolicLinks.
inline bool MakeSymbolicLink(const std::string& target, const std::string& link) {
#ifdef _WIN32
    namespace fs = std::filesystem;
    const fs::path linkPath = PathFromUtf8(link);
    const fs::path targetPath = PathFromUtf8(Native(target));
    std::error_code error;
    const bool folder = fs::is_directory(
        targetPath.is_absolute() ? targetPath : linkPath.parent_path() / targetPath, error);
    const DWORD flags =
        (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (!CreateSymbolicLinkW(linkPath.c_str(), targetPath.c_str(), flags)) return false;
    const DWORD attributes = GetFileAttributesW(linkPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
    const bool made = symlink(target.c_str(), link.c_str()) == 0;
    EXPECT_TRUE(made) << "cannot link " << link << " to " << target;
    return made;
#endif
}

// A file in its folder's listing that no one can open while this lives: on POSIX a symbolic
// link that leads nowhere (a file of mode 000 is read by root all the same), on Windows a file
// held open without sharing.
class CUnopenableFile {
public:
    explicit CUnopenableFile(const std::string& path) {
#ifdef _WIN32
        m_handle = CreateFileW(OpenablePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               CREATE_NEW, 0, nullptr);
        EXPECT_NE(m_handle, INVALID_HANDLE_VALUE) << "cannot make " << path;
#else
        EXPECT_EQ(symlink("nowhere", path.c_str()), 0) << "cannot make " << path;
#endif
    }
    ~CUnopenableFile() {
#ifdef _WIN32
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
#endif
    }
    CUnopenableFile(const CUnopenableFile&) = delete;
    CUnopenableFile& operator=(const CUnopenableFile&) = delete;

private:
#ifdef _WIN32
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#endif
};

// A file another program holds open for writing while this lives, as an editor or a build
// does: on POSIX with an exclusive lock, on Windows sharing only reading (a Windows byte-range
// lock would forbid the reading itself).
class CHeldFile {
public:
    explicit CHeldFile(const std::string& path) {
#ifdef _WIN32
        m_handle = CreateFileW(OpenablePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(m_handle, INVALID_HANDLE_VALUE) << "cannot hold " << path;
#else
        m_fd = open(path.c_str(), O_RDWR);
        EXPECT_GE(m_fd, 0) << "cannot hold " << path;
        EXPECT_EQ(flock(m_fd, LOCK_EX), 0) << "cannot lock " << path;
#endif
    }
    ~CHeldFile() {
#ifdef _WIN32
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
#else
        if (m_fd >= 0) close(m_fd);
#endif
    }
    CHeldFile(const CHeldFile&) = delete;
    CHeldFile& operator=(const CHeldFile&) = delete;

private:
#ifdef _WIN32
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    int m_fd = -1;
#endif
};
