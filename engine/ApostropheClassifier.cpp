/*
 * Counts a file's lines by handing an apostrophe test to a shared first-character scan; a file
 * that fails to open gives a default FileStats.
 */
#include "engine/ApostropheClassifier.h"

#include "engine/LineScan.h"

namespace {

bool IsApostrophe(char c) { return c == '\''; }

}  // namespace

FileStats CountApostropheLines(CTextReader& reader, ScanPath path) {
    return CountByFirstCharacter<IsApostrophe>(reader, path);
}

FileStats CountApostropheFile(const std::string& path) {
    CTextReader reader;
    return reader.Open(path) ? CountApostropheLines(reader) : FileStats{};
}
