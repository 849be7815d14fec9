#include "engine/ApostropheClassifier.h"

#include "engine/LineTally.h"

FileStats CountApostropheLines(CLineReader& reader) {
    FileStats stats;
    TallyLines(reader, stats, [&stats](std::string_view L) {
        if (L[0] == '\'') ++stats.nComment;
    });
    return stats;
}

FileStats CountApostropheFile(const std::string& path) {
    CLineReader reader;
    return reader.Open(path) ? CountApostropheLines(reader) : FileStats{};
}
