/*
 * Sends UTF-8 text to a stream and, on Windows, turns it into UTF-16 when that stream is a
 * console. ConsoleOf decides this anew at each call, so redirected output keeps its exact bytes.
 * Elsewhere the text goes straight to fwrite.
 */
#include "cli/Console.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "core/engine/NativeFile.h"

namespace {

HANDLE ConsoleOf(std::FILE* stream) {
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, so a redirected stream yields null.
    if (handle == -1 || !GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode)) return nullptr;
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

bool IsWindowsConsole(std::FILE* stream) { return ConsoleOf(stream) != nullptr; }

bool WriteText(std::FILE* stream, std::string_view utf8) {
    const HANDLE console = ConsoleOf(stream);
    // True means the stream took the bytes; a full disk may show only at fflush.
    if (console == nullptr) return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
    std::fflush(stream);  // whatever the stream still holds comes first
    const std::wstring wide = WideFromUtf8(utf8);
    // Older consoles refuse a single write much above 64 KB.
    constexpr std::size_t kChunk = 16 * 1024;
    for (std::size_t done = 0; done < wide.size();) {
        std::size_t length = std::min(kChunk, wide.size() - done);
        // A surrogate pair stays in one write.
        if (done + length < wide.size() && wide[done + length - 1] >= 0xD800 &&
            wide[done + length - 1] <= 0xDBFF)
            --length;
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(length), &written,
                           nullptr) ||
            written == 0)
            return false;
        // The console may take fewer units than offered, so the next write starts after those it
        // took.
        done += written;
    }
    return true;
}

#else

bool IsWindowsConsole(std::FILE*) { return false; }

bool WriteText(std::FILE* stream, std::string_view utf8) {
    return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
}

#endif
