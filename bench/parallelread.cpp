// The floor of a line counter on several threads: lists a tree (recursively, symbolic links not
// followed) into one list of paths, then reads every file once on N threads, each taking the next
// path from one shared counter, opening the file, reading it into a 1 MiB buffer and closing it,
// counting nothing. Prints the files and bytes read, and how long the listing and the reading
// took, on standard error.
//
//   parallelread [--jobs N] FOLDER      (N: one thread per processor by default)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;

std::vector<std::string> ListFiles(const std::string& start) {
    std::vector<std::string> files;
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
                files.push_back(std::move(path));
            }
        }
        closedir(dir);
    }
    return files;
}

struct CTotals {
    std::atomic<std::uint64_t> files{0};
    std::atomic<std::uint64_t> bytes{0};
};

void ReadFiles(const std::vector<std::string>& paths, std::atomic<std::size_t>& next,
               CTotals& totals) {
    std::vector<char> buffer(kBufferBytes);
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    for (std::size_t i = next++; i < paths.size(); i = next++) {
        const int fd = open(paths[i].c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        ++files;
        for (;;) {
            const ssize_t got = read(fd, buffer.data(), buffer.size());
            if (got <= 0) break;
            bytes += static_cast<std::uint64_t>(got);
        }
        close(fd);
    }
    totals.files += files;
    totals.bytes += bytes;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    int jobs = static_cast<int>(std::thread::hardware_concurrency());
    const char* folder = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) {
            jobs = std::atoi(argv[++i]);
        } else if (!folder && argv[i][0] != '-') {
            folder = argv[i];
        } else {
            folder = nullptr;
            break;
        }
    }
    if (!folder || jobs < 1) {
        std::fprintf(stderr, "usage: parallelread [--jobs N] FOLDER\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> paths = ListFiles(folder);
    const double listed = SecondsSince(start);

    CTotals totals;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < jobs; ++i) {
        threads.emplace_back([&] { ReadFiles(paths, next, totals); });
    }
    for (std::thread& thread : threads) thread.join();
    const double read = SecondsSince(start) - listed;

    std::printf("%" PRIu64 " files, %" PRIu64 " bytes\n", totals.files.load(),
                totals.bytes.load());
    std::fprintf(stderr, "listed in %.3f s, read on %d threads in %.3f s\n", listed, jobs, read);
    return 0;
}
