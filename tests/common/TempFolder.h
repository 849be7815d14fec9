// A fresh folder under the system's temporary folder for one test, removed with everything in it
// afterwards, and the small file helpers the tests build their fixtures with.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "core/engine/NativeFile.h"

#ifdef _WIN32
#include <random>
#else
#include <stdlib.h>
#endif

// Writes bytes exactly as given, creating the folders above the file. Any name works, aux.h on
// Windows too.
inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(OpenablePath(Utf8FromPath(path)), std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + Utf8FromPath(path));
}

// The file's bytes, or nothing when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(OpenablePath(Utf8FromPath(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "f12.c" from ("f", 12, ".c"); built by appending, which spares GCC 12 a false -Wrestrict.
inline std::string Numbered(const std::string& prefix, int number, const char* suffix = "") {
    std::string name(prefix);
    name += std::to_string(number);
    name += suffix;
    return name;
}

// A file's text of `count` lines that take the given lines in turn, from the first; a mix of
// kinds in every file without a fixture spelling each one out.
inline std::string CycledLines(int count, std::initializer_list<std::string_view> lines) {
    std::string text;
    for (int i = 0; i < count; ++i) text += lines.begin()[i % lines.size()];
    return text;
}

class CTempFolder {
public:
    CTempFolder() : m_path(MakeUnique()) {}
    ~CTempFolder() {
        // A test may have taken its own rights away; removal needs them back.
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        // Through the extended-length form on Windows, so that aux.h is removed and not opened.
        std::filesystem::remove_all(OpenablePath(Utf8FromPath(m_path)), ignored);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The UTF-8 path of relative ("sub/a.c"), with the platform's separators as the walk joins
    // them.
    std::string PathOf(std::string_view relative) const {
        return Utf8FromPath((m_path / PathFromUtf8(relative)).make_preferred());
    }

    // Writes a file (creating the folders above it) and returns its full path.
    std::string Write(std::string_view relative, std::string_view bytes = "x\n") const {
        const std::string path = PathOf(relative);
        WriteBytes(PathFromUtf8(path), bytes);
        return path;
    }
    std::string Folder(std::string_view relative) const {
        const std::string path = PathOf(relative);
        std::filesystem::create_directories(PathFromUtf8(path));
        return path;
    }

private:
    static std::filesystem::path MakeUnique() {
        std::string name = (std::filesystem::temp_directory_path() / "tallix-test-").string();
#ifdef _WIN32
        std::random_device random;
        name += std::to_string(random()) + std::to_string(random());
        if (!std::filesystem::create_directory(name))
            throw std::runtime_error("cannot make " + name);
#else
        name += "XXXXXX";
        if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed for " + name);
#endif
        return name;
    }

    std::filesystem::path m_path;
};
