// The table's classifier against its whole-line judging, for any text and any language of the
// table: the same counts, byte for byte, on every search path, read in place and with the seams
// of the windows wherever the steering byte puts them; and what a text alone decides of them.
#include <iterator>
#include <vector>

#include "core/engine/TableClassifier.h"
#include "fuzz/FuzzSupport.h"
#include "tests/common/TableLineCount.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CFuzzText input(data, size);
    const std::string_view text = input.Text();
    const unsigned steer = input.Steer();
    // The language by the text's first byte too, so that every one of them is reached; every
    // other input one of those whose comments and strings the blocks follow furthest.
    const std::span<const Language> languages = Languages();
    const unsigned pick = steer + (text.empty() ? 0u : static_cast<unsigned char>(text[0]) * 7u);
    static const Language* const kFollowed[] = {FindLanguage("C"), FindLanguage("C++"),
                                                FindLanguage("Python"), FindLanguage("JavaScript")};
    const Language* followed = kFollowed[pick / 2 % std::size(kFollowed)];
    const Language& language =
        pick % 2 == 0 && followed != nullptr ? *followed : languages[pick / 2 % languages.size()];
    const MixedLineMethod method = MixedLineMethodOf(static_cast<int>(steer / 3 % 3));

    const FileStats whole = CountTableWholeLines(language, text, method);
    CheckReadingRule(text, whole);
    // Every line that is not blank is code, comment or both, and method 1 counts it in both.
    if (method == MixedLineMethod::kBoth && !language.plain) {
        FUZZ_CHECK(whole.nCode + whole.nComment >= whole.nTotal - whole.nBlank);
    }
    const std::size_t bufferBytes = 128 + steer % 5 * 61;
    const std::size_t pieceSizes[] = {1, 1 + steer % 97, bufferBytes};
    for (const ScanPath path : RunnableScanPaths()) {
        CTextReader inPlace(text);
        FUZZ_CHECK(CountLanguageLines(language, inPlace, method, path) == whole);
        for (const std::size_t pieceBytes : pieceSizes) {
            CTextReader pieces(text, bufferBytes, pieceBytes);
            FUZZ_CHECK(CountLanguageLines(language, pieces, method, path) == whole);
        }
    }
    return 0;
}
