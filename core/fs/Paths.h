// The path rules of this platform in one place: the separator, a path's file name and a name's
// extension, and joining a folder and a name. Paths are the platform's own, as bytes.
#pragma once

#include <string>
#include <string_view>

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
constexpr bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }
#else
inline constexpr char kPathSeparator = '/';
constexpr bool IsPathSeparator(char c) { return c == '/'; }
#endif

// The file name part of a path: after its last separator.
constexpr std::string_view FileNameOf(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1])) return path.substr(i);
    }
    return path;
}

// The text after the last '.' of a file name (not a path); empty when it holds none.
constexpr std::string_view ExtensionOfName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// The full path of name inside folder: joined by one separator unless folder already ends with
// one.
inline std::string JoinPath(const std::string& folder, const std::string& name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path = folder;
    if (path.empty() || !IsPathSeparator(path.back())) path += kPathSeparator;
    path += name;
    return path;
}
