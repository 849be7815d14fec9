#include "engine/FileKind.h"

namespace {

bool IsCFamilyKind(FileKind kind) {
    return kind == 1 || kind == 2 || kind == 10 || kind == 11 || kind == 14;
}

// Every kind but the C-family ones; -1 and 0 take the plain counter like any unlisted code.
FileStats CountNonCFamilyFile(FileKind kind, const std::string& path) {
    switch (kind) {
        case 12:
        case 13:
            return CountApostropheFile(path);
        case 15:
            return CountSqlFile(path);
        default:
            return CountPlainFile(path);
    }
}

}  // namespace

FileKind GetFileKind(std::string_view path, const ExtensionTable& table) {
    const std::size_t dot = path.rfind('.');
    return table.Find(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

FileStats CountFile(FileKind kind, const std::string& path, MixedLineMethod method,
                    const std::string& logPath) {
    return IsCFamilyKind(kind) ? CountCFamilyFile(path, method, logPath)
                               : CountNonCFamilyFile(kind, path);
}

FileStats CountFile(FileKind kind, const std::string& path, MixedLineMethod method,
                    std::vector<std::int64_t>& suspiciousLines) {
    return IsCFamilyKind(kind) ? CountCFamilyFile(path, method, suspiciousLines)
                               : CountNonCFamilyFile(kind, path);
}
