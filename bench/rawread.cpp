// The floor of any line counter: opens every file of a tree (recursively, symbolic links not
// followed), reads it once into a 1 MiB buffer and closes it, counting nothing. Prints the
// number of files and bytes read so that a comparison can check it read what the counter read.
//
//   rawread FOLDER
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;

struct Totals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

void ReadFile(const std::string& path, std::vector<char>& buffer, Totals& totals) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    ++totals.files;
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got <= 0) break;
        totals.bytes += static_cast<std::uint64_t>(got);
    }
    close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rawread FOLDER\n");
        return 2;
    }
    std::vector<char> buffer(kBufferBytes);
    Totals totals;
    std::vector<std::string> pending{argv[1]};
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        DIR* dir = opendir(folder.c_str());
        if (!dir) continue;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = folder + '/' + name;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat info;
                if (lstat(path.c_str(), &info) != 0) continue;
                type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_LNK;
            }
            if (type == DT_DIR) {
                pending.push_back(path);
            } else if (type == DT_REG) {
                ReadFile(path, buffer, totals);
            }
        }
        closedir(dir);
    }
    std::printf("%" PRIu64 " files, %" PRIu64 " bytes\n", totals.files, totals.bytes);
    return 0;
}
