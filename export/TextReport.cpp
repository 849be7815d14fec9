#include "export/TextReport.h"

#include <algorithm>
#include <ostream>

#include "engine/PrintableText.h"
#include "engine/Records.h"
#include "export/Formats.h"
#include "export/OutputFile.h"
#include "export/TotalsBlock.h"

namespace {

struct Segment {
    int width;
    bool leftAlign;
};

// name, folder, total, code, comment, blank; the type follows two spaces.
constexpr Segment kSegments[] = {{20, true},  {30, true},  {15, false},
                                 {15, false}, {15, false}, {15, false}};
constexpr Segment kTypeSegment{30, true};

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length a lead byte announces; 1 for ASCII and for bytes that lead nothing.
std::size_t Utf8SequenceLength(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xF0 && byte <= 0xF4) return 4;
    if (byte >= 0xE0 && byte <= 0xEF) return 3;
    if (byte >= 0xC2 && byte <= 0xDF) return 2;
    return 1;
}

void WriteLine(std::ostream& out, const std::string (&cells)[kColumnCount]) {
    std::string line;
    line.reserve(144);
    // A name with a CR LF would otherwise write a line of its own, totals included.
    for (int i = 0; i < FileRow::kType; ++i)
        line +=
            FitToWidth(MaskControlCharacters(cells[i]), kSegments[i].width, kSegments[i].leftAlign);
    line += "  ";
    line += FitToWidth(MaskControlCharacters(cells[FileRow::kType]), kTypeSegment.width,
                       kTypeSegment.leftAlign);
    line += "\r\n";
    out << line;
}

}  // namespace

std::string FitToWidth(std::string_view text, int width, bool leftAlign) {
    if (width <= 0) return {};
    const std::size_t target = static_cast<std::size_t>(width);
    if (text.size() < target) {
        const std::string padding(target - text.size(), ' ');
        return leftAlign ? std::string(text) + padding : padding + std::string(text);
    }
    // Widths below 3 cannot hold the whole ellipsis; the result still keeps the exact width.
    std::size_t keep = target >= 3 ? target - 3 : 0;
    if (keep < text.size() && IsUtf8Continuation(text[keep])) {
        // Back to the lead byte of the character the cut falls in, if it is one; a name that
        // is not UTF-8 is cut by bytes as it stands.
        std::size_t lead = keep;
        while (lead > 0 && keep - lead < 3 && IsUtf8Continuation(text[lead])) --lead;
        if (lead + Utf8SequenceLength(text[lead]) > keep) keep = lead;
    }
    std::string cut(text.substr(0, keep));
    cut.append("...", std::min<std::size_t>(3, target));
    const std::string padding(target - cut.size(), ' ');
    return leftAlign ? cut + padding : padding + cut;
}

void WriteTextReport(std::ostream& out, const IRowSource& rows, const RunTotals& totals) {
    ForEachRecord(rows, [&](const std::string(&cells)[kColumnCount]) { WriteLine(out, cells); });

    WriteTotalsBlock(out, totals,
                     {"Total files: %lld", "Total Size: %2.2f%s", "Total Lines: %lld (100%%)",
                      "Code Lines: %lld (%.1f%%)", "Comment Lines: %lld (%.1f%%)",
                      "Blank Lines: %lld (%2.1f%%)"});
}

void SaveAsTextFile(const std::string& path, const IRowSource& rows, const RunTotals& totals) {
    COutputFile file(path);
    WriteTextReport(file.Stream(), rows, totals);
    file.Finish();
}
