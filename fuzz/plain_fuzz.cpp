// The plain counter: total and blank lines only, exactly as the reading rule gives them, however
// the file arrives.
#include "core/engine/PlainClassifier.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CFuzzText input(data, size);
    CTextReader reader(input.Text());
    const FileStats stats = CountPlainLines(reader);
    CheckReadingRule(input.Text(), stats);
    FUZZ_CHECK(stats.nCode == 0 && stats.nComment == 0);
    CheckEveryReadGives(input.Text(), input.Steer(), CountPlainFile, stats);
    return 0;
}
