#include "engine/PlainClassifier.h"

#include "engine/LineScan.h"

namespace {

bool IsNeverComment(char) { return false; }

}  // namespace

FileStats CountPlainLines(CTextReader& reader, ScanPath path) {
    return CountByFirstCharacter<IsNeverComment>(reader, path);
}

FileStats CountPlainFile(const std::string& path) {
    CTextReader reader;
    return reader.Open(path) ? CountPlainLines(reader) : FileStats{};
}
