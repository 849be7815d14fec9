#include "core/engine/CountFile.h"

// kKindUnknown and kKindPlain take the plain counter like any unlisted code.
FileStats CountLines(FileKind kind, CTextReader& reader, MixedLineMethod method,
                     std::vector<std::int64_t>& suspiciousLines, ScanPath path) {
    if (IsCFamilyKind(kind)) return CountCFamilyLines(reader, kind, method, suspiciousLines, path);
    switch (kind) {
        case kKindBasic:
        case kKindAsp:
            return CountApostropheLines(reader, path);
        case kKindSql:
            return CountSqlLines(reader, path);
        default:
            return CountPlainLines(reader, path);
    }
}

std::optional<FileStats> CountFoundFile(FileKind kind, const std::string& path,
                                        const CNativeFolder* folder, MixedLineMethod method,
                                        std::vector<std::int64_t>& suspiciousLines) {
    CTextReader reader;
    const OpenResult opened = reader.OpenFile(path, folder);
    return CountOpenedFile(opened, kind, reader, method, suspiciousLines);
}

std::optional<FileStats> CountOpenedFile(OpenResult opened, FileKind kind, CTextReader& reader,
                                         MixedLineMethod method,
                                         std::vector<std::int64_t>& suspiciousLines) {
    switch (opened) {
        case OpenResult::kOpened:
            return CountLines(kind, reader, method, suspiciousLines);
        case OpenResult::kCannotOpen:
            return FileStats{};
        case OpenResult::kNotAFile:
            break;
    }
    return std::nullopt;
}

FileStats CountFile(FileKind kind, const std::string& path, MixedLineMethod method,
                    std::vector<std::int64_t>& suspiciousLines) {
    return CountFoundFile(kind, path, nullptr, method, suspiciousLines).value_or(FileStats{});
}

FileStats CountFile(FileKind kind, const std::string& path, MixedLineMethod method,
                    const std::string& logPath) {
    if (IsCFamilyKind(kind)) return CountCFamilyFile(kind, path, method, logPath);
    std::vector<std::int64_t> none;  // only the C-family classifier finds suspicious lines
    return CountFile(kind, path, method, none);
}
