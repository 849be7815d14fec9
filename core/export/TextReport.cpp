#include "core/export/TextReport.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "core/engine/Records.h"
#include "core/export/Formats.h"
#include "core/export/OutputFile.h"
#include "core/export/TotalsBlock.h"
#include "core/text/PrintableText.h"

namespace {

struct Segment {
    int width;
    bool leftAlign;
};

// name, folder, total, code, comment, blank; the type follows two spaces.
constexpr Segment kSegments[] = {{20, true},  {30, true},  {15, false},
                                 {15, false}, {15, false}, {15, false}};
constexpr Segment kTypeSegment{30, true};

constexpr std::size_t kBlockBytes = 64 * 1024;

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length a lead byte announces; 1 for ASCII and for bytes that lead nothing.
std::size_t Utf8SequenceLength(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xF0 && byte <= 0xF4) return 4;
    if (byte >= 0xE0 && byte <= 0xEF) return 3;
    if (byte >= 0xC2 && byte <= 0xDF) return 2;
    return 1;
}

// Writes text fitted to width (at least 1) from out on, as FitToWidth gives it; returns the end.
char* PutFitted(char* out, std::string_view text, std::size_t width, bool leftAlign) {
    std::size_t keep = text.size();
    std::size_t dots = 0;
    if (text.size() >= width) {
        // Widths below 3 cannot hold the whole ellipsis; the result still keeps the exact width.
        keep = width >= 3 ? width - 3 : 0;
        if (keep < text.size() && IsUtf8Continuation(text[keep])) {
            // Back to the lead byte of the character the cut falls in, if it is one; a name that
            // is not UTF-8 is cut by bytes as it stands.
            std::size_t lead = keep;
            while (lead > 0 && keep - lead < 3 && IsUtf8Continuation(text[lead])) --lead;
            if (lead + Utf8SequenceLength(text[lead]) > keep) keep = lead;
        }
        dots = std::min<std::size_t>(3, width);
    }
    const std::size_t padding = width - keep - dots;
    if (!leftAlign) out = std::fill_n(out, padding, ' ');
    out = std::copy_n(text.data(), keep, out);
    out = std::copy_n("...", dots, out);
    if (leftAlign) out = std::fill_n(out, padding, ' ');
    return out;
}

// Every line has the same length: each cell is fitted to its width.
constexpr std::size_t kLineBytes = [] {
    std::size_t bytes = 0;
    for (const Segment& segment : kSegments) bytes += static_cast<std::size_t>(segment.width);
    return bytes + 2 + static_cast<std::size_t>(kTypeSegment.width) + 2;
}();

// A cell as the report shows it: a name with a CR LF would otherwise write a line of its own,
// totals included, and one with an escape or a bidirectional override would command the
// terminal or turn the text around. Masked before it is fitted, since a control character of
// several bytes becomes one; `masked` holds the text of a cell that needs it.
std::string_view PrintableCell(std::string_view cell, std::string& masked) {
    if (!HasControlCharacters(cell)) return cell;
    masked = MaskControlCharacters(std::string(cell));
    return masked;
}

// Writes one line of the report, kLineBytes long, from out on; returns the end.
char* PutLine(char* out, const std::string_view (&cells)[kColumnCount]) {
    std::string masked;
    for (int i = 0; i < kTypeColumn; ++i) {
        out = PutFitted(out, PrintableCell(cells[i], masked),
                        static_cast<std::size_t>(kSegments[i].width), kSegments[i].leftAlign);
    }
    out = std::fill_n(out, 2, ' ');
    out = PutFitted(out, PrintableCell(cells[kTypeColumn], masked),
                    static_cast<std::size_t>(kTypeSegment.width), kTypeSegment.leftAlign);
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

}  // namespace

std::string FitToWidth(std::string_view text, int width, bool leftAlign) {
    if (width <= 0) return {};
    std::string fitted(static_cast<std::size_t>(width), ' ');
    PutFitted(fitted.data(), text, fitted.size(), leftAlign);
    return fitted;
}

void WriteTextReport(std::ostream& out, const IRowSource& rows, const RunTotals& totals) {
    // The lines go out in blocks of many, not one stream write each.
    constexpr std::size_t kBlockLines = kBlockBytes / kLineBytes;
    std::vector<char> block(kBlockLines * kLineBytes);
    char* end = block.data();
    ForEachRecord(rows, [&](const std::string_view(&cells)[kColumnCount]) {
        end = PutLine(end, cells);
        if (end == block.data() + block.size()) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            end = block.data();
        }
    });
    out.write(block.data(), end - block.data());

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
