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

// Appends text fitted to width, as FitToWidth gives it.
void AppendFitted(std::string& line, std::string_view text, int width, bool leftAlign) {
    if (width <= 0) return;
    const std::size_t target = static_cast<std::size_t>(width);
    if (text.size() < target) {
        if (!leftAlign) line.append(target - text.size(), ' ');
        line += text;
        if (leftAlign) line.append(target - text.size(), ' ');
    } else {
        // Widths below 3 cannot hold the whole ellipsis; the result still keeps the exact width.
        std::size_t keep = target >= 3 ? target - 3 : 0;
        if (keep < text.size() && IsUtf8Continuation(text[keep])) {
            // Back to the lead byte of the character the cut falls in, if it is one; a name that
            // is not UTF-8 is cut by bytes as it stands.
            std::size_t lead = keep;
            while (lead > 0 && keep - lead < 3 && IsUtf8Continuation(text[lead])) --lead;
            if (lead + Utf8SequenceLength(text[lead]) > keep) keep = lead;
        }
        const std::size_t cut = keep + std::min<std::size_t>(3, target);
        if (!leftAlign) line.append(target - cut, ' ');
        line.append(text.substr(0, keep));
        line.append("...", std::min<std::size_t>(3, target));
        if (leftAlign) line.append(target - cut, ' ');
    }
}

// Appends one line of the report to text.
void AppendLine(std::string& text, const std::string_view (&cells)[kColumnCount]) {
    const std::size_t start = text.size();
    for (int i = 0; i < FileRow::kType; ++i)
        AppendFitted(text, cells[i], kSegments[i].width, kSegments[i].leftAlign);
    text += "  ";
    AppendFitted(text, cells[FileRow::kType], kTypeSegment.width, kTypeSegment.leftAlign);
    // A name with a CR LF would otherwise write a line of its own, totals included. Masking
    // keeps every byte's length, and no byte of a UTF-8 character is a control character, so
    // the cuts fall where they would in the masked text.
    MaskControlCharactersFrom(text, start);
    text += "\r\n";
}

}  // namespace

std::string FitToWidth(std::string_view text, int width, bool leftAlign) {
    std::string fitted;
    AppendFitted(fitted, text, width, leftAlign);
    return fitted;
}

void WriteTextReport(std::ostream& out, const IRowSource& rows, const RunTotals& totals) {
    // The lines go out in blocks of many, not one stream write each.
    std::string text;
    text.reserve(kBlockBytes + 1024);
    ForEachRecord(rows, [&](const std::string_view(&cells)[kColumnCount]) {
        AppendLine(text, cells);
        if (text.size() >= kBlockBytes) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    });
    out.write(text.data(), static_cast<std::streamsize>(text.size()));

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
