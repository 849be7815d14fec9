/*
 * Counts lines with the shared first-character scan; a file that fails to open gives zeros.
 */
#include "core/engine/PlainClassifier.h"

#include "core/engine/LineScan.h"

FileStats CountPlainLines(CTextReader& reader, ScanPath path) {
    return CountByFirstCharacter<>(reader, path);
}

FileStats CountPlainFile(const std::string& path) {
    CTextReader reader;
    return reader.Open(path) ? CountPlainLines(reader) : FileStats{};
}
