// One counted file as a worker hands it to the front end: its names as the bytes the walk found,
// its counts as numbers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/engine/Records.h"
#include "core/lang/Languages.h"

struct CountChoice;

struct CountedFile {
    std::string fullPath;
    std::size_t nameStart = 0;  // where the file name begins in fullPath
    std::string typeName;
    FileStats stats;

    std::string_view Name() const { return std::string_view(fullPath).substr(nameStart); }
    // The full path up to the last separator; empty for a file directly in the root folder.
    std::string_view Folder() const {
        return std::string_view(fullPath).substr(0, nameStart == 0 ? 0 : nameStart - 1);
    }
};

// Fills file anew for fullPath and its stats, using the room its strings already have; the type
// name is the one the mode shows (see AssignTypeName), firstLineLanguage the language a "#!"
// line named, if any.
void FillCountedFile(CountedFile& file, const std::string& fullPath, const FileStats& stats,
                     CountMode mode = CountMode::kClassic,
                     const Language* firstLineLanguage = nullptr);
// The same with the type name from what ChooseCounting found for the file: a run's form, which
// looks the name up in the table no second time.
void FillCountedFile(CountedFile& file, const std::string& fullPath, const FileStats& stats,
                     CountMode mode, const CountChoice& choice);
