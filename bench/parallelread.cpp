// The floor of a line counter on several threads: lists a tree (recursively, symbolic links not
// followed) into one list of paths, then reads every file once on N threads, each taking the next
// path from one shared counter, opening the file, reading it into a 1 MiB buffer and closing it,
// counting nothing. Prints the files and bytes read, and how long the listing and the reading
// took, on standard error.
//
// With --own-table each reading thread first takes a file table of its own (Linux,
// unshare(CLONE_FILES)), so that opening and closing files no longer takes the one lock of the
// process's shared table: the floor of a counter whose threads open files that way.
//
//   parallelread [--jobs N] [--own-table] FOLDER      (N: one thread per processor by default)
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

#include "PosixTree.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;

std::vector<std::string> ListFiles(const std::string& start) {
    std::vector<std::string> files;
    ForEachRegularFile(start, [&files](std::string path) { files.push_back(std::move(path)); });
    return files;
}

struct CTotals {
    std::atomic<std::uint64_t> files{0};
    std::atomic<std::uint64_t> bytes{0};
};

void ReadFiles(const std::vector<std::string>& paths, std::atomic<std::size_t>& next,
               CTotals& totals, bool ownTable) {
    if (ownTable) {
#ifdef __linux__
        if (unshare(CLONE_FILES) != 0) std::perror("parallelread: unshare(CLONE_FILES)");
#else
        std::fprintf(stderr, "parallelread: no file table of its own on this system\n");
#endif
    }
    std::vector<char> buffer(kBufferBytes);
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    for (std::size_t i = next++; i < paths.size(); i = next++) {
        if (ReadWholeFile(paths[i], buffer, bytes)) ++files;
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
    bool ownTable = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) {
            jobs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--own-table") == 0) {
            ownTable = true;
        } else if (!folder && argv[i][0] != '-') {
            folder = argv[i];
        } else {
            folder = nullptr;
            break;
        }
    }
    if (!folder || jobs < 1) {
        std::fprintf(stderr, "usage: parallelread [--jobs N] [--own-table] FOLDER\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> paths = ListFiles(folder);
    const double listed = SecondsSince(start);

    CTotals totals;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < jobs; ++i) {
        threads.emplace_back([&] { ReadFiles(paths, next, totals, ownTable); });
    }
    for (std::thread& thread : threads) thread.join();
    const double read = SecondsSince(start) - listed;

    std::printf("%" PRIu64 " files, %" PRIu64 " bytes\n", totals.files.load(), totals.bytes.load());
    std::fprintf(stderr, "listed in %.3f s, read on %d threads%s in %.3f s\n", listed, jobs,
                 ownTable ? " (own file tables)" : "", read);
    return 0;
}
