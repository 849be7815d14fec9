// The floor of any line counter: opens every file of a tree (recursively, symbolic links not
// followed), reads it once into a 1 MiB buffer and closes it, counting nothing. Prints the
// number of files and bytes read so that a comparison can check it read what the counter read.
//
//   rawread FOLDER
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include "PosixTree.h"
#endif

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;

struct Totals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

#ifdef _WIN32

// The wide API throughout, with \\?\ paths as tallix-cli opens them; a reparse point (a link
// or a junction) is neither entered nor read.
void ReadFile(const std::wstring& path, std::vector<char>& buffer, Totals& totals) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    ++totals.files;
    DWORD got = 0;
    while (::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
           got > 0)
        totals.bytes += got;
    CloseHandle(file);
}

void Walk(const std::wstring& root, std::vector<char>& buffer, Totals& totals) {
    std::vector<std::wstring> pending{root};
    while (!pending.empty()) {
        const std::wstring folder = std::move(pending.back());
        pending.pop_back();
        WIN32_FIND_DATAW entry;
        const HANDLE find =
            FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &entry,
                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L".." ||
                (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            const std::wstring path = folder + L'\\' + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                pending.push_back(path);
            } else {
                ReadFile(path, buffer, totals);
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
}

#else

void Walk(const std::string& root, std::vector<char>& buffer, Totals& totals) {
    ForEachRegularFile(root, [&](const std::string& path) {
        if (ReadWholeFile(path, buffer, totals.bytes)) ++totals.files;
    });
}

#endif

int Report(const Totals& totals) {
    std::printf("%" PRIu64 " files, %" PRIu64 " bytes\n", totals.files, totals.bytes);
    return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rawread FOLDER\n");
        return 2;
    }
    // An absolute path behind \\?\, as the counting run uses.
    std::wstring root(GetFullPathNameW(argv[1], 0, nullptr, nullptr), L'\0');
    root.resize(GetFullPathNameW(argv[1], DWORD(root.size()), root.data(), nullptr));
    while (root.size() > 3 && root.back() == L'\\') root.pop_back();
    std::vector<char> buffer(kBufferBytes);
    Totals totals;
    Walk(root.compare(0, 2, L"\\\\") == 0 ? L"\\\\?\\UNC\\" + root.substr(2) : L"\\\\?\\" + root,
         buffer, totals);
    return Report(totals);
}
#else
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rawread FOLDER\n");
        return 2;
    }
    std::vector<char> buffer(kBufferBytes);
    Totals totals;
    Walk(argv[1], buffer, totals);
    return Report(totals);
}
#endif
