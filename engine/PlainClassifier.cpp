#include "engine/PlainClassifier.h"

#include "engine/LineTally.h"

FileStats CountPlainLines(CLineReader& reader) {
    FileStats stats;
    TallyLines(reader, stats, [](std::string_view) {});
    return stats;
}

FileStats CountPlainFile(const std::string& path) {
    CLineReader reader;
    return reader.Open(path) ? CountPlainLines(reader) : FileStats{};
}
