// The Visual Basic and ASP counter: a comment is a line that begins with an apostrophe once its
// leading white space is gone; nothing is code.
#include "core/engine/ApostropheClassifier.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CFuzzText input(data, size);
    CTextReader reader(input.Text());
    const FileStats stats = CountApostropheLines(reader);
    CheckReadingRule(input.Text(), stats);

    std::int64_t comments = 0;
    const CTextAsRead read = ReadAsText(input.Text());
    for (const std::string_view line : SplitLines(read.text)) {
        const std::size_t first = line.find_first_not_of(" \t\r\n\v\f");
        if (first != std::string_view::npos && line[first] == '\'') ++comments;
    }
    FUZZ_CHECK(stats.nCode == 0);
    FUZZ_CHECK(stats.nComment == comments);
    CheckEveryReadGives(input.Text(), input.Steer(), CountApostropheFile, stats);
    return 0;
}
