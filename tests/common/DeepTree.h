// Trees nested deeper than a path can be long: on POSIX past PATH_MAX, made and removed one
// folder within the other, since no full path of their depths can be opened; on Windows past the
// 260 characters of MAX_PATH, through the \\?\ form of their paths.
#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#include <filesystem>
#include <system_error>

#include "TempFolder.h"
#include "core/engine/NativeFile.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Levels enough for that: 41 bytes a level. Wine opens a Windows path through the Linux one
// below it, which PATH_MAX bounds again, so the Windows tree stays below 4,096 bytes.
#ifdef _WIN32
inline constexpr int kDeepTreeLevels = 60;
#else
inline constexpr int kDeepTreeLevels = 150;
#endif

// Under root, a chain of `levels` folders, each holding the file f.c ("int a;\n") and a side
// folder with the file s.c ("x\n"). The chain goes on through the folder of 40 x's at odd levels
// and of 40 y's at even ones, the side folder being the other name, so that whatever order a
// folder is listed in, the walk goes down the chain with a side folder still waiting at half of
// the levels. A level adds 41 bytes to a path. Returns the full paths of the files, in no order;
// empty when the tree could not be made.
#ifdef _WIN32
inline std::vector<std::string> MakeDeepTree(const std::string& root, int levels) {
    std::vector<std::string> files;
    std::string path = root;
    for (int level = 1; level <= levels; ++level) {
        const std::string chain = path + "\\" + std::string(40, level % 2 ? 'x' : 'y');
        const std::string side = path + "\\" + std::string(40, level % 2 ? 'y' : 'x');
        std::error_code error;
        if (!std::filesystem::create_directory(OpenablePath(chain), error) ||
            !std::filesystem::create_directory(OpenablePath(side), error))
            return {};
        WriteBytes(OpenablePath(chain + "\\f.c"), "int a;\n");
        WriteBytes(OpenablePath(side + "\\s.c"), "x\n");
        files.push_back(side + "\\s.c");
        path = chain;
        files.push_back(path + "\\f.c");
    }
    return files;
}

inline void RemoveTreeUnder(const std::string& root) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(OpenablePath(root), error))
        std::filesystem::remove_all(entry.path(), error);
}
#else
inline std::vector<std::string> MakeDeepTree(const std::string& root, int levels) {
    std::vector<std::string> files;
    int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string path = root;
    const auto writeAt = [](int at, const char* name, const char* text, std::size_t size) {
        const int fd = openat(at, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool ok = fd >= 0 && ::write(fd, text, size) == static_cast<ssize_t>(size);
        if (fd >= 0) close(fd);
        return ok;
    };
    for (int level = 1; folder >= 0 && level <= levels; ++level) {
        const std::string x(40, 'x');
        const std::string y(40, 'y');
        const char* chain = (level % 2 ? x : y).c_str();
        const char* side = (level % 2 ? y : x).c_str();
        int sideFolder = -1;
        int next = -1;
        const bool ok =
            mkdirat(folder, chain, 0755) == 0 && mkdirat(folder, side, 0755) == 0 &&
            (next = openat(folder, chain, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) >= 0 &&
            (sideFolder = openat(folder, side, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) >= 0 &&
            writeAt(next, "f.c", "int a;\n", 7) && writeAt(sideFolder, "s.c", "x\n", 2);
        if (sideFolder >= 0) close(sideFolder);
        close(folder);
        folder = next;
        if (!ok) return {};
        files.push_back(path + "/" + side + "/s.c");
        path += "/";
        path += chain;
        files.push_back(path + "/f.c");
    }
    if (folder < 0) return {};
    close(folder);
    return files;
}

// Removes everything under root, at any depth; root itself stays. Folders are removed from the
// deepest up, each found again through "..", so one descriptor at a time is open.
inline void RemoveTreeUnder(const std::string& root) {
    int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<std::string> names;  // the folders entered below root
    while (folder >= 0) {
        DIR* dir = fdopendir(dup(folder));
        std::string subfolder;
        std::vector<std::string> files;
        while (dir) {
            const dirent* entry = readdir(dir);
            if (!entry) break;
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat st;
            if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(st.st_mode)) {
                subfolder = name;
                break;
            }
            files.push_back(name);
        }
        if (dir) closedir(dir);
        for (const std::string& name : files) unlinkat(folder, name.c_str(), 0);
        if (!subfolder.empty()) {
            const int next = openat(folder, subfolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (next >= 0) {
                close(folder);
                folder = next;
                names.push_back(subfolder);
                continue;
            }
        }
        if (names.empty()) break;
        const int parent = openat(folder, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(folder);
        folder = parent;
        if (folder >= 0 && unlinkat(folder, names.back().c_str(), AT_REMOVEDIR) != 0) break;
        names.pop_back();
    }
    if (folder >= 0) close(folder);
}
#endif
