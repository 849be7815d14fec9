/*
 * Both ways in share one scan; a file that does not open gives all zeros.
 */
#include "engine/PlainClassifier.h"

#include "engine/LineScan.h"

FileStats CountPlainLines(CTextReader& reader, ScanPath path) {
    return CountByFirstCharacter<>(reader, path);
}

FileStats CountPlainFile(const std::string& path) {
    CTextReader reader;
    return reader.Open(path) ? CountPlainLines(reader) : FileStats{};
}
