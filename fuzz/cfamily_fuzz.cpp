// The C-family classifier. Its rules for strings and comments may change; what must hold for
// any rule set is checked here: the reading rule, what the three methods mean for a line that
// holds code and a comment, that comments and strings need their markers, that the log names
// lines that were judged, that no line is judged by the lines after it, and that none of it
// depends on how the file arrives. The checks look at the text as the classifier is given it:
// decoded from UTF-16, without a byte-order mark, none of a binary file.
#include <algorithm>
#include <array>
#include <utility>

#include "core/engine/CFamilyClassifier.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct CCounted {
    FileStats stats;
    std::vector<std::int64_t> suspiciousLines;
    friend bool operator==(const CCounted&, const CCounted&) = default;
};

// The kinds of the C-family classifier; the first two are C++, the only ones with raw strings, and
// the fourth Java, the only one with text blocks.
constexpr FileKind kKinds[] = {1, 2, 10, 11, 14};

CCounted CountInMemory(std::string_view text, FileKind kind, MixedLineMethod method) {
    CCounted counted;
    CTextReader reader(text);
    counted.stats = CountCFamilyLines(reader, kind, method, counted.suspiciousLines);
    return counted;
}

// Each logged line is a line of the file that is not blank, named once, in order.
void CheckLog(const std::vector<std::string_view>& lines, const CCounted& counted) {
    std::int64_t previous = 0;
    for (const std::int64_t line : counted.suspiciousLines) {
        FUZZ_CHECK(line > previous && line <= counted.stats.nTotal);
        FUZZ_CHECK(!IsBlankLine(lines[static_cast<std::size_t>(line - 1)]));
        previous = line;
    }
}

// The three methods' counts of a file's bytes, with every check that they alone allow.
std::array<CCounted, 3> CountAndCheck(std::string_view bytes, FileKind kind) {
    const CTextAsRead read = ReadAsText(bytes);
    const std::string_view text = read.text;
    const std::vector<std::string_view> lines = SplitLines(text);
    const std::array<CCounted, 3> byMethod = {
        CountInMemory(bytes, kind, MixedLineMethod::kCode),
        CountInMemory(bytes, kind, MixedLineMethod::kBoth),
        CountInMemory(bytes, kind, MixedLineMethod::kComment)};
    for (const CCounted& counted : byMethod) {
        CheckReadingRule(bytes, counted.stats);
        CheckLog(lines, counted);
        // The method decides how a line counts, never what the scan finds on it.
        FUZZ_CHECK(counted.suspiciousLines == byMethod[0].suspiciousLines);
    }

    // Every line is code only, comment only, code and comment, or neither (a lone quote). Method
    // 1 counts a mixed line in both classes, method 0 as code only, method 2 as comment only.
    const FileStats& codeOnly = byMethod[0].stats;
    const FileStats& both = byMethod[1].stats;
    const FileStats& commentOnly = byMethod[2].stats;
    const std::int64_t mixed = both.nComment - codeOnly.nComment;
    FUZZ_CHECK(codeOnly.nCode == both.nCode);
    FUZZ_CHECK(commentOnly.nComment == both.nComment);
    FUZZ_CHECK(both.nCode - commentOnly.nCode == mixed);
    FUZZ_CHECK(mixed >= 0 && mixed <= std::min(both.nCode, both.nComment));
    FUZZ_CHECK(both.nCode + both.nComment - mixed + both.nBlank <= both.nTotal);

    // Comments and strings all begin with a slash or a double quote: without either, every line
    // that is not blank is code.
    if (text.find_first_of("/\"") == std::string_view::npos) {
        for (const CCounted& counted : byMethod) {
            FUZZ_CHECK(counted.stats.nCode == counted.stats.nTotal - counted.stats.nBlank);
            FUZZ_CHECK(counted.stats.nComment == 0);
            FUZZ_CHECK(counted.suspiciousLines.empty());
        }
    }
    return byMethod;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CFuzzText input(data, size);
    const std::string_view text = input.Text();
    const CTextAsRead read = ReadAsText(text);
    // The steering byte picks the method and the kind, how many lines are counted alone, and the
    // pieces in which the file is read.
    const MixedLineMethod method = MixedLineMethodOf(input.Steer() % 3);
    const FileKind kind = kKinds[input.Steer() / 3 % 5];
    const std::array<CCounted, 3> whole = CountAndCheck(text, kind);

    // A raw string is the one thing that C++ knows and the other kinds do not, a text block the
    // one thing that Java knows.
    if (read.text.find("R\"") == std::string::npos &&
        read.text.find("\"\"\"") == std::string::npos) {
        for (const FileKind other : kKinds) {
            FUZZ_CHECK(CountInMemory(text, other, method) == whole[NumberOf(method)]);
        }
    }

    // A line is judged before the next one is read: the first lines count alone as they count
    // within the whole file, and no later line changes them.
    if (read.bCutsAsBytes) {
        const std::int64_t cut = input.Steer() % (whole[0].stats.nTotal + 1);
        const std::array<CCounted, 3> start =
            CountAndCheck(FirstLines(text, static_cast<std::size_t>(cut)), kind);
        for (std::size_t m = 0; m < 3; ++m) {
            FUZZ_CHECK(CountsWithin(start[m].stats, whole[m].stats));
            const auto& log = whole[m].suspiciousLines;
            FUZZ_CHECK(std::vector<std::int64_t>(log.begin(),
                                                 std::upper_bound(log.begin(), log.end(), cut)) ==
                       start[m].suspiciousLines);
        }
    }

    const auto countFile = [kind, method](const std::string& path) {
        CCounted counted;
        counted.stats = CountCFamilyFile(kind, path, method, counted.suspiciousLines);
        return counted;
    };
    CheckEveryReadGives(text, input.Steer(), countFile, whole[NumberOf(method)]);
    return 0;
}
