/*
 * Picks the classifier for a file and runs it over the text. ChooseCounting settles a CountChoice
 * from the name; once a reader has tried to open the file, CountOpenedFile turns the outcome into
 * counts, zeros with an error number, or no value. For an opened file CountChosen uses the
 * choice's language if it has one, and otherwise hands the kind to CountLines. The forms that take
 * only a kind and a path or reader result wrap the kind in a choice without a language, so both
 * ways meet in the same code.
 */
#include "core/engine/CountFile.h"

#include "core/fs/Paths.h"

namespace {

// The first line a "#!" may stand on is read no further than this.
constexpr std::size_t kFirstLineBytes = 256;

// The C-family kind a language of the table is counted with, or none: C, C++ and Java keep the
// classifier that knows their raw strings and text blocks.
FileKind CFamilyKindOf(const Language& language) {
    // The match is exact and minds case, so these strings have to stay equal to the names in the
    // language table; a language that matches none is counted by its table rules.
    if (language.name == "C") return kKindCSource;
    if (language.name == "C++") return kKindCppSource;
    if (language.name == "Java") return kKindJava;
    return kKindUnknown;
}

}  // namespace

CountChoice ChooseCounting(std::string_view fileName, const ExtensionTable& table, CountMode mode) {
    const std::string_view name = FileNameOf(fileName);
    CountChoice choice;
    choice.kind = GetFileKind(name, table);
    const std::string_view extension = ExtensionOfName(name);
    if (!extension.empty()) choice.extension = FindLanguageExtension(extension);
    // Classic mode leaves with language null and byFirstLine false, so CountChosen goes by the
    // kind alone; the extension's entry is filled in for both modes.
    if (mode == CountMode::kClassic) return choice;
    choice.fileNameLanguage = FindLanguageByFileName(name);
    const Language* language = choice.fileNameLanguage;
    if (!language && choice.extension) language = &Languages()[choice.extension->language];
    if (!language) {
        // A name whose extension leads to no language does not get its first line read; its kind
        // decides.
        choice.byFirstLine = extension.empty();
        return choice;
    }
    // For "x.h" kind 2 stays even if the language found is C, whose own kind is 10; a kind outside
    // the family, such as -1, gives way to the language's.
    if (const FileKind kind = CFamilyKindOf(*language); kind != kKindUnknown) {
        // The file's own kind where it is of the C family: a .h keeps the C++ header's rules.
        choice.kind = IsCFamilyKind(choice.kind) && choice.kind != kKindJsp ? choice.kind : kind;
        return choice;
    }
    choice.language = language;
    return choice;
}

FileStats CountChosen(CountChoice& choice, CTextReader& reader, MixedLineMethod method,
                      std::vector<std::int64_t>& suspiciousLines, ScanPath path) {
    if (choice.byFirstLine) {
        // Cleared before the peek, so the choice is settled whatever the line holds: counting with
        // it again uses the language found and does not peek.
        choice.byFirstLine = false;
        const std::string_view start = reader.PeekStart(kFirstLineBytes);
        if (start.substr(0, 2) == "#!") {
            // With no line feed in the bytes peeked at, find gives npos and substr keeps them all,
            // so a longer first line is matched by its beginning.
            const Language* language = FindLanguageByInterpreter(start.substr(0, start.find('\n')));
            // C, C++ or Java named here leaves language null, as setting it would send the text to
            // the table's classifier; the kind then decides.
            if (language && CFamilyKindOf(*language) == kKindUnknown) choice.language = language;
        }
    }
    if (choice.language) return CountLanguageLines(*choice.language, reader, method, path);
    return CountLines(choice.kind, reader, method, suspiciousLines, path);
}

// kKindUnknown and kKindPlain take the plain counter like any unlisted code.
FileStats CountLines(FileKind kind, CTextReader& reader, MixedLineMethod method,
                     std::vector<std::int64_t>& suspiciousLines, ScanPath path) {
    // Tested before the switch because only this classifier takes method and suspiciousLines; for
    // other kinds the vector stays as it came.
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
    CountChoice choice;  // the kind's own classifier, by no language
    choice.kind = kind;
    return CountOpenedFile(opened, choice, reader, method, suspiciousLines);
}

std::optional<FileStats> CountFoundFile(CountChoice& choice, const std::string& path,
                                        const CNativeFolder* folder, MixedLineMethod method,
                                        std::vector<std::int64_t>& suspiciousLines) {
    CTextReader reader;
    const OpenResult opened = reader.OpenFile(path, folder);
    return CountOpenedFile(opened, choice, reader, method, suspiciousLines);
}

std::optional<FileStats> CountOpenedFile(OpenResult opened, CountChoice& choice,
                                         CTextReader& reader, MixedLineMethod method,
                                         std::vector<std::int64_t>& suspiciousLines) {
    switch (opened) {
        case OpenResult::kOpened:
            return CountChosen(choice, reader, method, suspiciousLines);
        // This still gives a value, which carries the reader's error number, whereas kNotAFile
        // falls through to no value.
        case OpenResult::kCannotOpen: {
            FileStats stats;
            stats.nOpenError = reader.OpenError();
            return stats;
        }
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
