#include "core/ignore/RuleFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/engine/NativeFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string ErrorText(int error) { return std::generic_category().message(error); }

#ifndef _WIN32

bool IsAbsence(int error) { return error == ENOENT || error == ENOTDIR; }

// The link refused by O_NOFOLLOW: ELOOP on Linux and macOS, EMLINK on FreeBSD.
bool IsRefusedLink(int error) { return error == ELOOP || error == EMLINK; }

RuleFileRead ReadOpened(int fd, std::string& text, std::string& reason) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
        reason = ErrorText(errno);
        close(fd);
        return RuleFileRead::kFailed;
    }
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        return RuleFileRead::kAbsent;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        reason = "not a regular file";
        return RuleFileRead::kFailed;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kRuleFileLimit) {
        close(fd);
        reason = "larger than 100 MiB";
        return RuleFileRead::kFailed;
    }
    text.clear();
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            // The file may have grown since; read on to its end within the limit.
            if (text.size() >= kRuleFileLimit) break;
            text.resize(std::min(kRuleFileLimit, text.size() + 4096));
        }
        const ssize_t n = read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = ErrorText(errno);
            close(fd);
            return RuleFileRead::kFailed;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    close(fd);
    return RuleFileRead::kRead;
}

RuleFileRead OpenAndRead(int at, const char* path, bool noFollow, std::string& text,
                         std::string& reason) {
    // Without blocking, so that a pipe by that name cannot hold the walk.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (noFollow ? O_NOFOLLOW : 0);
    int fd;
    do {
        fd = openat(at, path, flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (IsAbsence(error)) return RuleFileRead::kAbsent;
        reason = noFollow && IsRefusedLink(error) ? "a symbolic link, which git does not follow"
                                                  : ErrorText(error);
        return RuleFileRead::kFailed;
    }
    return ReadOpened(fd, text, reason);
}

#endif

}  // namespace

std::string DescribeIgnoreProblem(const CIgnoreProblem& problem) {
    return "cannot read ignore file " + problem.path + ": " + problem.reason;
}

std::string PathInFolder(const std::string& folder, std::string_view name) {
    std::string path = folder;
#ifdef _WIN32
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
#else
    if (!path.empty() && path.back() != '/') path += '/';
#endif
    path += name;
    return path;
}

RuleFileRead ReadRuleFile(const std::string& path, bool noFollow, std::string& text,
                          std::string& reason) {
#ifdef _WIN32
    (void)noFollow;  // git for Windows reads a linked .gitignore like any other
    std::FILE* file = OpenNativeFile(path, "rb");
    if (!file) {
        const int error = errno;
        std::error_code ec;
        const auto status = std::filesystem::status(OpenablePath(path), ec);
        if (ec || status.type() == std::filesystem::file_type::not_found ||
            status.type() == std::filesystem::file_type::directory)
            return RuleFileRead::kAbsent;
        reason = ErrorText(error);
        return RuleFileRead::kFailed;
    }
    text.clear();
    char buffer[16384];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        text.append(buffer, n);
        if (text.size() > kRuleFileLimit) {
            std::fclose(file);
            reason = "larger than 100 MiB";
            return RuleFileRead::kFailed;
        }
        if (n < sizeof buffer) break;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        reason = "read error";
        return RuleFileRead::kFailed;
    }
    return RuleFileRead::kRead;
#else
    return OpenAndRead(AT_FDCWD, path.c_str(), noFollow, text, reason);
#endif
}

RuleFileRead ReadRuleFileIn(const CNativeFolder* open, const std::string& folderPath,
                            const char* name, bool noFollow, std::string& text,
                            std::string& reason) {
#ifndef _WIN32
    if (open) return OpenAndRead(open->Fd(), name, noFollow, text, reason);
#else
    (void)open;
#endif
    return ReadRuleFile(PathInFolder(folderPath, name), noFollow, text, reason);
}

bool HasGitEntryIn(const CNativeFolder* open, const std::string& folderPath) {
#ifdef _WIN32
    (void)open;
    return GetFileAttributesW(ExtendedLengthPath(PathInFolder(folderPath, ".git")).c_str()) !=
           INVALID_FILE_ATTRIBUTES;
#else
    struct stat st;
    if (open) return fstatat(open->Fd(), ".git", &st, AT_SYMLINK_NOFOLLOW) == 0;
    return lstat(PathInFolder(folderPath, ".git").c_str(), &st) == 0;
#endif
}
