// The streaming classifiers against the whole-line judging, for any text: the same counts and the
// same log, byte for byte, for every kind, on every search path, and with the seams of the windows
// wherever the steering byte puts them.
#include <vector>

#include "core/engine/CountFile.h"
#include "fuzz/FuzzSupport.h"
#include "tests/common/WholeLineCount.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CFuzzText input(data, size);
    const std::string_view text = input.Text();
    const unsigned steer = input.Steer();
    // C++ (raw strings), C, Java, SQL, Visual Basic and plain text.
    constexpr FileKind kKinds[] = {1, 10, 11, 15, 12, 3};
    const FileKind kind = kKinds[steer % 6];
    const MixedLineMethod method = MixedLineMethodOf(steer / 6 % 3);

    std::vector<std::int64_t> wholeLog;
    const FileStats whole = CountWholeLines(kind, text, method, wholeLog);
    // Reads of one byte end a window one byte further on each time, so the judging stops and
    // goes on at every position; the others put the seams where the steering byte says.
    const std::size_t bufferBytes = 128 + steer % 5 * 61;
    const std::size_t pieceSizes[] = {1, 1 + steer % 97, bufferBytes};
    for (const ScanPath path : RunnableScanPaths()) {
        std::vector<std::int64_t> log;
        CTextReader inPlace(text);
        FUZZ_CHECK(CountLines(kind, inPlace, method, log, path) == whole);
        FUZZ_CHECK(log == wholeLog);
        for (const std::size_t pieceBytes : pieceSizes) {
            log.clear();
            CTextReader pieces(text, bufferBytes, pieceBytes);
            FUZZ_CHECK(CountLines(kind, pieces, method, log, path) == whole);
            FUZZ_CHECK(log == wholeLog);
        }
    }
    return 0;
}
