// The kind of a file from its path.
#pragma once

#include <string_view>

#include "core/engine/ExtensionTable.h"
#include "core/engine/Records.h"

// The kinds the extension table gives, by the files that carry them. Code 8 goes to no
// extension; an extension the table does not hold is kKindUnknown.
inline constexpr FileKind kKindUnknown = -1;
inline constexpr FileKind kKindPlain = 0;  // "def", "*"
inline constexpr FileKind kKindCppSource = 1;
inline constexpr FileKind kKindHeader = 2;
inline constexpr FileKind kKindText = 3;
inline constexpr FileKind kKindWorkspace = 4;
inline constexpr FileKind kKindResource = 5;
inline constexpr FileKind kKindWrite = 6;
inline constexpr FileKind kKindHtml = 7;
inline constexpr FileKind kKindHelpProject = 9;
inline constexpr FileKind kKindCSource = 10;
inline constexpr FileKind kKindJava = 11;
inline constexpr FileKind kKindBasic = 12;
inline constexpr FileKind kKindAsp = 13;
inline constexpr FileKind kKindJsp = 14;
inline constexpr FileKind kKindSql = 15;

// The extension is the text after the last '.' of the whole path as written (the whole path when
// it holds none), so a folder with a dot gives a file without one an extension that matches
// nothing. kKindUnknown when the table does not hold it.
FileKind GetFileKind(std::string_view path, const ExtensionTable& table);

// Whether the kind is counted by the C-family classifier, the only one that reads the method and
// writes to the log.
bool IsCFamilyKind(FileKind kind);

// Whether the kind has a classifier that knows its comments (the C family, Visual Basic and
// ASP, SQL), rather than the plain counter.
bool HasOwnClassifier(FileKind kind);
