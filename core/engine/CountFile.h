// Counting a file with the classifier of its kind: the engine's entry points. Includes the whole
// engine vocabulary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/ApostropheClassifier.h"
#include "core/engine/CFamilyClassifier.h"
#include "core/engine/FileKind.h"
#include "core/engine/PlainClassifier.h"
#include "core/engine/Records.h"
#include "core/engine/SqlClassifier.h"
#include "core/engine/StringLog.h"
#include "core/engine/TableClassifier.h"
#include "core/lang/Languages.h"

// How one file is counted: by the classifier of its kind, or by a language of the table.
struct CountChoice {
    FileKind kind = kKindUnknown;
    const Language* language = nullptr;  // counted by the table's classifier
    // No language by its name: the interpreter its "#!" first line names decides, else plain.
    bool byFirstLine = false;
    // What the name was found as in the table, so that its type name needs no lookup of its own:
    // the language of the whole name (Languages mode only), and the entry of its extension.
    const Language* fileNameLanguage = nullptr;
    const LanguageExtension* extension = nullptr;
};

// The choice for a file by its name. Classic: its kind alone. Languages: C, C++ and Java keep the
// C-family classifier (of the file's own kind where it has one), every other language of the
// table its own rules, found by the whole name first, then the extension, then, for a name
// without one, the "#!" line. Each of the name's lookups in the table is made here, once.
CountChoice ChooseCounting(std::string_view fileName, const ExtensionTable& table, CountMode mode);

// Counts the text of reader as chosen; a choice by the first line is settled here, and its
// language written back into choice.
FileStats CountChosen(CountChoice& choice, CTextReader& reader, MixedLineMethod method,
                      std::vector<std::int64_t>& suspiciousLines, ScanPath path = BestScanPath());

// Counts the text of reader with the classifier of kind; the numbers of the lines that deserve a
// log entry are appended, in order, to suspiciousLines.
FileStats CountLines(FileKind kind, CTextReader& reader, MixedLineMethod method,
                     std::vector<std::int64_t>& suspiciousLines, ScanPath path = BestScanPath());

// Counts a file that a folder walk found, with the classifier of its kind, as the form below
// does; folder is the open folder that holds it, if any (see CTextReader::OpenFile). No value
// when it is no regular file nor a link to one (a pipe, a device, a socket, a folder): that is
// not read, and the walk gives it no row.
std::optional<FileStats> CountFoundFile(FileKind kind, const std::string& path,
                                        const CNativeFolder* folder, MixedLineMethod method,
                                        std::vector<std::int64_t>& suspiciousLines);

// Counts a file that reader has tried to open, as CountFoundFile does: what OpenFile gave decides
// whether it is counted, as zeros, or not at all.
std::optional<FileStats> CountOpenedFile(OpenResult opened, FileKind kind, CTextReader& reader,
                                         MixedLineMethod method,
                                         std::vector<std::int64_t>& suspiciousLines);

// The same two as chosen.
std::optional<FileStats> CountFoundFile(CountChoice& choice, const std::string& path,
                                        const CNativeFolder* folder, MixedLineMethod method,
                                        std::vector<std::int64_t>& suspiciousLines);
std::optional<FileStats> CountOpenedFile(OpenResult opened, CountChoice& choice,
                                         CTextReader& reader, MixedLineMethod method,
                                         std::vector<std::int64_t>& suspiciousLines);

// The two CountFile forms below count a file by its path alone, for the tests, which hold the
// classifiers to these forms; a run counts through CountFoundFile and CountOpenedFile.

// Counts the file with the classifier of its kind; only the C-family classifier reads the method
// and writes to the log. What is not a regular file counts as zeros.
FileStats CountFile(FileKind kind, const std::string& path, MixedLineMethod method,
                    const std::string& logPath);

// Counts exactly like the form above but writes no log: the numbers of the lines that would get a
// log entry are appended, in order, to suspiciousLines, for the caller to log later with
// AppendStringLogEntry.
FileStats CountFile(FileKind kind, const std::string& path, MixedLineMethod method,
                    std::vector<std::int64_t>& suspiciousLines);
