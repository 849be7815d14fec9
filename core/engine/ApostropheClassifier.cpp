/*
 * Counts lines through CountByFirstCharacter with the apostrophe, and returns a default FileStats
 * if the file cannot be opened.
 */
#include "core/engine/ApostropheClassifier.h"

#include "core/engine/LineScan.h"

FileStats CountApostropheLines(CTextReader& reader, ScanPath path) {
    return CountByFirstCharacter<'\''>(reader, path);
}

FileStats CountApostropheFile(const std::string& path) {
    CTextReader reader;
    return reader.Open(path) ? CountApostropheLines(reader) : FileStats{};
}
