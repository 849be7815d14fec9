// The SQL counter: nothing is code, a comment is a line that is not blank, without the markers
// "--", "/*" and "*/" nothing is a comment, and no line is judged by the lines after it; the same
// however the file arrives.
#include "core/engine/SqlClassifier.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CFuzzText input(data, size);
    const std::string_view text = input.Text();
    CTextReader reader(text);
    const FileStats stats = CountSqlLines(reader);
    CheckReadingRule(text, stats);
    const CTextAsRead read = ReadAsText(text);

    FUZZ_CHECK(stats.nCode == 0);
    FUZZ_CHECK(stats.nComment <= stats.nTotal - stats.nBlank);
    const bool hasMarker = read.text.find("--") != std::string::npos ||
                           read.text.find("/*") != std::string::npos ||
                           read.text.find("*/") != std::string::npos;
    if (!hasMarker) FUZZ_CHECK(stats.nComment == 0);
    // A line is judged before the next one is read: no later line changes the first ones.
    if (read.bCutsAsBytes) {
        CTextReader start(FirstLines(text, input.Steer()));
        FUZZ_CHECK(CountsWithin(CountSqlLines(start), stats));
    }
    CheckEveryReadGives(text, input.Steer(), CountSqlFile, stats);
    return 0;
}
