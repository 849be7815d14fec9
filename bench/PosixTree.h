// What the two floors share on POSIX systems: the regular files of a tree, found folder by
// folder from a stack of pending folders, symbolic links neither entered nor read; and reading
// one file whole, counting nothing.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Calls onFile(path) for every regular file of the tree below start.
template <class OnFile>
void ForEachRegularFile(const std::string& start, OnFile&& onFile) {
    std::vector<std::string> pending{start};
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        DIR* dir = opendir(folder.c_str());
        if (!dir) continue;
        while (const dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            std::string path = folder + '/' + name;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat info;
                if (lstat(path.c_str(), &info) != 0) continue;
                type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_LNK;
            }
            if (type == DT_DIR) {
                pending.push_back(std::move(path));
            } else if (type == DT_REG) {
                onFile(std::move(path));
            }
        }
        closedir(dir);
    }
}

// Reads the file at path to its end through buffer; false when it cannot be opened. bytes grows
// by what was read.
inline bool ReadWholeFile(const std::string& path, std::vector<char>& buffer,
                          std::uint64_t& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got <= 0) break;
        bytes += static_cast<std::uint64_t>(got);
    }
    close(fd);
    return true;
}
