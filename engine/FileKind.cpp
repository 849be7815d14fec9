/*
 * Derives a kind code from a path and classifies such codes.
 */
#include "engine/FileKind.h"

bool IsCFamilyKind(FileKind kind) {
    return kind == 1 || kind == 2 || kind == 10 || kind == 11 || kind == 14;
}

FileKind GetFileKind(std::string_view path, const ExtensionTable& table) {
    // For "a.tar.c" this looks up "c".
    const std::size_t dot = path.rfind('.');
    return table.Find(dot == std::string_view::npos ? path : path.substr(dot + 1));
}
