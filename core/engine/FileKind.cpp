/*
 * Finds a path's kind by its extension and tells which kinds have a classifier that knows
 * comments.
 */
#include "core/engine/FileKind.h"

bool IsCFamilyKind(FileKind kind) {
    return kind == kKindCppSource || kind == kKindHeader || kind == kKindCSource ||
           kind == kKindJava || kind == kKindJsp;
}

FileKind GetFileKind(std::string_view path, const ExtensionTable& table) {
    const std::size_t dot = path.rfind('.');
    // "notes." gives an empty extension, which matches no entry of the application's table.
    return table.Find(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

bool HasOwnClassifier(FileKind kind) {
    return IsCFamilyKind(kind) || kind == kKindBasic || kind == kKindAsp || kind == kKindSql;
}
