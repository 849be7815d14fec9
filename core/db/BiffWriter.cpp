/*
 * Builds a BIFF8 workbook stream in memory, record by record. The payload of a record is gathered
 * little-endian in a CData, and CBiffStream puts its type and length in front and appends it.
 * BuildBiff8Workbook writes the globals first and the sheets after them, because cells refer back
 * to the globals by position: a text by its index in the shared strings, a format by its index
 * among the XF records. The sheets' own positions are unknown while the globals are written, so
 * they go in as zeros and are patched once each sheet starts.
 */
#include "core/db/BiffWriter.h"

#include <algorithm>
#include <cstring>

#include "core/db/Utf16.h"

namespace {

// Record data beyond this goes into CONTINUE records.
constexpr std::size_t kMaxRecordData = 8224;
// An index into the XF records in the order WriteXfsAndStyles writes them: one Normal style and 14
// outline styles come first, so the cell format is number 15. Adding or moving an XF record before
// it would give every cell another format.
constexpr std::uint16_t kCellXf = 15;  // the default cell format

enum : std::uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kInterfaceHdr = 0x00E1,
    kMms = 0x00C1,
    kInterfaceEnd = 0x00E2,
    kWriteAccess = 0x005C,
    kCodePage = 0x0042,
    kDsf = 0x0161,
    kRRTabId = 0x013D,
    kWinProtect = 0x0019,
    kProtect = 0x0012,
    kPassword = 0x0013,
    kProt4Rev = 0x01AF,
    kProt4RevPass = 0x01BC,
    kWindow1 = 0x003D,
    kBackup = 0x0040,
    kHideObj = 0x008D,
    kDate1904 = 0x0022,
    kCalcPrecision = 0x000E,
    kRefreshAll = 0x01B7,
    kBookBool = 0x00DA,
    kFont = 0x0031,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kUsesElfs = 0x0160,
    kBoundSheet = 0x0085,
    kCountry = 0x008C,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kCalcMode = 0x000D,
    kCalcCount = 0x000C,
    kCalcRefMode = 0x000F,
    kCalcIter = 0x0011,
    kCalcDelta = 0x0010,
    kSaveRecalc = 0x005F,
    kPrintRowCol = 0x002A,
    kPrintGrid = 0x002B,
    kGridSet = 0x0082,
    kGuts = 0x0080,
    kDefaultRowHeight = 0x0225,
    kWsBool = 0x0081,
    kDefColWidth = 0x0055,
    kDimensions = 0x0200,
    kRow = 0x0208,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kWindow2 = 0x023E,
};

// Little-endian record data.
class CData {
public:
    // Keeps the low eight bits only; the wider writers rely on this by shifting the value and
    // passing it on without masking. Returning the object lets a whole record be written as one
    // chain on a temporary, which lives until the Record call it is passed to returns.
    CData& U8(unsigned value) {
        m_bytes += static_cast<char>(value & 0xFF);
        return *this;
    }
    CData& U16(unsigned value) { return U8(value).U8(value >> 8); }
    CData& U32(std::uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
    // Copies the bits of the double unchanged and writes the low half first. 1.0 has the bits
    // 0x3FF0000000000000 and so becomes 00 00 00 00 00 00 F0 3F.
    CData& F64(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return U32(static_cast<std::uint32_t>(bits)).U32(static_cast<std::uint32_t>(bits >> 32));
    }
    CData& Bytes(std::string_view bytes) {
        m_bytes += bytes;
        return *this;
    }
    const std::string& Str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Tests UTF-16 units, so a single unit above 0xFF makes the whole text two bytes wide. An empty
// text passes and counts as compressed.
bool FitsLatin1(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0xFF; });
}

// The characters of a text, one byte each when every one fits Latin-1, else UTF-16LE.
std::string Characters(const std::u16string& text, bool compressed) {
    // With compressed set, the high byte of each unit is dropped, so the caller must have checked
    // the text with FitsLatin1 first.
    std::string bytes;
    bytes.reserve(text.size() * (compressed ? 1 : 2));
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        if (!compressed) bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// A ShortXLUnicodeString (one-byte count) or XLUnicodeString (two-byte count).
std::string UnicodeString(std::string_view utf8, bool shortCount) {
    // The count is in UTF-16 units, neither bytes nor code points: a character outside the basic
    // plane counts as two. After it comes a flag byte, 0 for one byte per unit and 1 for two. With
    // a short count, U+00E9 gives 01 00 E9 and U+03A9 gives 01 01 A9 03.
    const std::u16string text = Utf8ToUtf16(utf8);
    const bool compressed = FitsLatin1(text);
    CData data;
    if (shortCount) {
        data.U8(static_cast<unsigned>(text.size()));
    } else {
        data.U16(static_cast<unsigned>(text.size()));
    }
    data.U8(compressed ? 0 : 1).Bytes(Characters(text, compressed));
    return data.Str();
}

class CBiffStream {
public:
    void Record(std::uint16_t type, const CData& data = {}) { Record(type, data.Str()); }
    // The length field has 16 bits and BIFF8 allows 8224 bytes of data in a record, so a caller
    // with more must split it beforehand, as WriteSharedStrings does. The overload above, called
    // without data, writes a bare four-byte header, which is how EOF is written.
    void Record(std::uint16_t type, std::string_view data) {
        CData header;
        header.U16(type).U16(static_cast<unsigned>(data.size()));
        m_bytes += header.Str();
        m_bytes += data;
    }
    std::size_t Size() const { return m_bytes.size(); }
    // Overwrites four bytes already in the stream without changing its size, so positions noted
    // earlier stay valid. The offset counts from the start of the stream and must lie at least
    // four bytes before its end.
    void Patch32(std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    // Moves the bytes out, so it has to be the last call on the stream.
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// The substream type is 0x0005 for the workbook globals and 0x0010 for a worksheet. Each substream
// opened here has to be closed by an EOF record.
void WriteBof(CBiffStream& stream, unsigned substreamType) {
    // BIFF8, build and year of Excel 97; fWin set; lowest BIFF version able to read it: 8.
    stream.Record(kBof, CData()
                            .U16(0x0600)
                            .U16(substreamType)
                            .U16(0x0DBB)
                            .U16(0x07CC)
                            .U32(0x00000001)
                            .U32(0x00000006));
}

void WriteFonts(CBiffStream& stream) {
    // Index 4 does not exist in BIFF; the XF records use 0 to 3.
    for (int i = 0; i < 4; ++i)
        stream.Record(kFont, CData()
                                 .U16(200)     // 10 points in twips
                                 .U16(0)       // no italic, strike-out, outline or shadow
                                 .U16(0x7FFF)  // the window text colour
                                 .U16(400)     // normal weight
                                 .U16(0)       // no super- or subscript
                                 .U8(0)        // no underline
                                 .U8(0)        // family: any
                                 .U8(0)        // character set: ANSI
                                 .U8(0)
                                 .Bytes(UnicodeString("Arial", true)));
}

void WriteFormats(CBiffStream& stream) {
    // The currency and accounting formats every workbook carries, as Excel writes them.
    static const std::pair<unsigned, const char*> kFormats[] = {
        {5, "\"$\"#,##0_);\\(\"$\"#,##0\\)"},
        {6, "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)"},
        {7, "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)"},
        {8, "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)"},
        {42, "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
        {41, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
        {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
        {43, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
    };
    // Each record carries its own index, and the XF records refer to that number, not to the
    // position in this list. Format 9, used by the Percent style, is built into BIFF and needs no
    // record.
    for (const auto& [index, format] : kFormats)
        stream.Record(kFormat, CData().U16(index).Bytes(UnicodeString(format, false)));
}

void WriteXf(CBiffStream& stream, unsigned font, unsigned format, bool style,
             unsigned usedAttributes) {
    // The 16-bit field after the format holds the parent style in its upper 12 bits. 0xFFF5 is
    // parent 0xFFF (none) with the style and locked bits; 0x0001 is a locked cell format whose
    // parent is XF 0, the Normal style.
    stream.Record(kXf, CData()
                           .U16(font)
                           .U16(format)
                           .U16(style ? 0xFFF5 : 0x0001)  // locked; a style has no parent
                           .U8(0x20)                      // aligned general, at the bottom
                           .U8(0)                         // no rotation
                           .U8(0)                         // no indent, shrink or reading order
                           .U8(usedAttributes)
                           .U32(0)  // no borders
                           .U32(0)
                           .U16(0x20C0));  // pattern colours: automatic fore- and background
}

void WriteXfsAndStyles(CBiffStream& stream) {
    // 0: the Normal style; 1 to 14: the outline level styles; 15: the default cell format;
    // 16 to 20: the Comma, Comma [0], Currency, Currency [0] and Percent styles.
    WriteXf(stream, 0, 0, true, 0x00);
    // Outline styles 1 and 2 take font 1, styles 3 and 4 font 2, and the other ten font 0.
    for (int i = 1; i <= 14; ++i) WriteXf(stream, i <= 2 ? 1 : i <= 4 ? 2 : 0, 0, true, 0xF4);
    WriteXf(stream, 0, 0, false, 0x00);
    // The order of the formats fixes the XF numbers that kStyles names below: 43 becomes XF 16
    // (Comma), 41 XF 17 (Comma [0]), 44 XF 18 (Currency), 42 XF 19 (Currency [0]) and 9 XF 20
    // (Percent). Both lists must change together.
    for (unsigned format : {43u, 41u, 44u, 42u, 9u}) WriteXf(stream, 1, format, true, 0xF8);

    // The built-in styles by number: Normal 0, Comma 3, Currency 4, Percent 5, Comma [0] 6,
    // Currency [0] 7.
    static const std::pair<unsigned, unsigned> kStyles[] = {{0, 0},  {16, 3}, {17, 6},
                                                            {18, 4}, {19, 7}, {20, 5}};
    // The top bit of the XF index marks a built-in style, which is named by its number instead of
    // a string. The closing 0xFF stands for no outline level.
    for (const auto& [xf, builtIn] : kStyles)
        stream.Record(kStyle, CData().U16(0x8000 | xf).U8(builtIn).U8(0xFF));
}

// The shared-string table, continued in CONTINUE records past 8224 bytes of data. A string's
// count and flags never part; its characters may, each continuation starting with the flags
// again, but never inside a character nor between the halves of a surrogate pair.
void WriteSharedStrings(CBiffStream& stream, const CWorkbook& workbook, std::uint32_t references) {
    const auto& strings = workbook.Strings();
    // Strings per EXTSST entry: at least 8, and for larger tables enough to need no more than 128
    // entries. 2000 strings give (2000 + 127) / 128 = 16 per bucket and 125 entries. At 8 bytes an
    // entry, EXTSST then stays near 1 KB and never needs a CONTINUE record.
    const std::size_t bucketSize = std::max<std::size_t>(8, (strings.size() + 127) / 128);
    CData extSst;
    extSst.U16(static_cast<unsigned>(bucketSize));

    std::uint16_t recordType = kSst;
    std::string record;
    CData counts;
    // The first number counts the text cells of all sheets, the second the entries of the table; a
    // string used by three cells adds three to the first and one to the second.
    counts.U32(references).U32(static_cast<std::uint32_t>(strings.size()));
    record = counts.Str();
    // Writes out the record gathered so far. Only the first goes out as SST; each later one is a
    // CONTINUE of it, so no other record may be written until the last flush.
    const auto flush = [&] {
        stream.Record(recordType, record);
        recordType = kContinue;
        record.clear();
    };

    for (std::size_t i = 0; i < strings.size(); ++i) {
        const std::u16string text = Utf8ToUtf16(strings[i]);
        const bool compressed = FitsLatin1(text);
        const std::size_t charSize = compressed ? 1 : 2;
        // The first character is reserved along with the three bytes of count and flags, so that a
        // header is not left alone at the end of a record. An empty text has no character to
        // reserve.
        const std::size_t firstUnit = text.empty() ? 0 : charSize;
        if (record.size() + 3 + firstUnit > kMaxRecordData) flush();

        // The gathered record is not in the stream yet: its header will start at stream.Size() and
        // its data four bytes later. The entry holds the string's position in the stream, then its
        // offset from the start of the record, header included; for the first string that is 4 + 8
        // = 12. This must come after the flush above and before the string's header is appended,
        // or both would point elsewhere.
        if (i % bucketSize == 0)
            extSst.U32(static_cast<std::uint32_t>(stream.Size() + 4 + record.size()))
                .U16(static_cast<unsigned>(4 + record.size()))
                .U16(0);

        CData header;
        header.U16(static_cast<unsigned>(text.size())).U8(compressed ? 0 : 1);
        record += header.Str();

        std::size_t done = 0;
        while (done < text.size()) {
            // As many whole units as the record still has room for. With 5 bytes left, a two-byte
            // text gets 2 units and one byte stays unused.
            std::size_t fit =
                std::min((kMaxRecordData - record.size()) / charSize, text.size() - done);
            // Keep a surrogate pair together in one record.
            if (fit > 0 && done + fit < text.size() && text[done + fit - 1] >= 0xD800 &&
                text[done + fit - 1] <= 0xDBFF)
                --fit;
            // Nothing fits, or only the first half of a pair. The new record has 8223 bytes left
            // after its flag byte, room for a whole pair, so the next turn always moves on.
            if (fit == 0) {
                flush();
                // A continuation inside a string repeats the flag byte but not the count. A flush
                // between two strings adds none, since the next string brings its own header.
                record += static_cast<char>(compressed ? 0 : 1);
                continue;
            }
            record += Characters(text.substr(done, fit), compressed);
            done += fit;
        }
    }
    // Writes the last part, or for a workbook without strings an SST holding just the two counts.
    flush();
    stream.Record(kExtSst, extSst);
}

void WriteSheet(CBiffStream& stream, const WorkbookSheet& sheet, bool first) {
    WriteBof(stream, 0x0010);
    // The calculation settings: automatic, at most 100 iterations, A1 references, iteration off,
    // 0.001 as the largest change, and recalculation before saving.
    stream.Record(kCalcMode, CData().U16(1));
    stream.Record(kCalcCount, CData().U16(100));
    stream.Record(kCalcRefMode, CData().U16(1));
    stream.Record(kCalcIter, CData().U16(0));
    stream.Record(kCalcDelta, CData().F64(0.001));
    stream.Record(kSaveRecalc, CData().U16(1));
    stream.Record(kPrintRowCol, CData().U16(0));
    stream.Record(kPrintGrid, CData().U16(0));
    stream.Record(kGridSet, CData().U16(1));
    stream.Record(kGuts, CData().U32(0).U32(0));
    // 0x00FF is 255 twips, or 12.75 points, the same height the ROW records give.
    stream.Record(kDefaultRowHeight, CData().U16(0).U16(0x00FF));
    stream.Record(kWsBool, CData().U16(0x04C1));  // a worksheet, with the usual outline look
    stream.Record(kDefColWidth, CData().U16(8));

    const std::size_t rows = sheet.RowCount();
    const std::size_t columns = sheet.columnCount;
    // The ends are one past the last row and column: 10 rows of 3 columns give 0, 10, 0, 3. A
    // sheet without rows has an empty range in both directions, whatever its column count.
    stream.Record(kDimensions, CData()
                                   .U32(0)
                                   .U32(static_cast<std::uint32_t>(rows))
                                   .U16(0)
                                   .U16(rows == 0 ? 0 : static_cast<unsigned>(columns))
                                   .U16(0));

    // Rows in blocks of 32: the ROW records of the block, then its cells.
    for (std::size_t blockStart = 0; blockStart < rows; blockStart += 32) {
        // The last block may be shorter: 70 rows make blocks of 32, 32 and 6.
        const std::size_t blockEnd = std::min(rows, blockStart + 32);
        for (std::size_t row = blockStart; row < blockEnd; ++row) {
            // The end is one past the last used column, so 0 can only mean that no cell was found.
            // With 5 columns and cells in columns 1 and 3, the row gets 1 and 4.
            std::size_t firstUsed = columns, lastUsed = 0;
            for (std::size_t column = 0; column < columns; ++column)
                if (sheet.Cell(row, column).kind != WorkbookCell::Kind::Empty) {
                    firstUsed = std::min(firstUsed, column);
                    lastUsed = column + 1;
                }
            // A row of empty cells gets no ROW record, and the cell loop below writes nothing for
            // it either.
            if (lastUsed == 0) continue;
            stream.Record(kRow, CData()
                                    .U16(static_cast<unsigned>(row))
                                    .U16(static_cast<unsigned>(firstUsed))
                                    .U16(static_cast<unsigned>(lastUsed))
                                    .U16(0x00FF)  // default height
                                    .U16(0)
                                    .U16(0)
                                    .U16(0x0100)  // flags: the bit that is always set
                                    .U16(kCellXf));
        }
        for (std::size_t row = blockStart; row < blockEnd; ++row)
            for (std::size_t column = 0; column < columns; ++column) {
                const WorkbookCell& cell = sheet.Cell(row, column);
                if (cell.kind == WorkbookCell::Kind::Text) {
                    // The record holds the index of the text, not the text itself, so the SST must
                    // list the strings in exactly the order of workbook.Strings().
                    stream.Record(kLabelSst, CData()
                                                 .U16(static_cast<unsigned>(row))
                                                 .U16(static_cast<unsigned>(column))
                                                 .U16(kCellXf)
                                                 .U32(cell.text));
                } else if (cell.kind == WorkbookCell::Kind::Number) {
                    stream.Record(kNumber, CData()
                                               .U16(static_cast<unsigned>(row))
                                               .U16(static_cast<unsigned>(column))
                                               .U16(kCellXf)
                                               .F64(cell.number));
                }
            }
    }

    // Grid lines, headers, zeros and outline symbols shown; the first sheet selected.
    stream.Record(
        kWindow2,
        CData().U16(first ? 0x06B6 : 0x00B6).U16(0).U16(0).U16(0x40).U16(0).U16(0).U16(0).U32(0));
    stream.Record(kEof);
}

}  // namespace

std::string BuildBiff8Workbook(const CWorkbook& workbook) {
    CBiffStream stream;
    WriteBof(stream, 0x0005);
    stream.Record(kInterfaceHdr, CData().U16(1200));
    stream.Record(kMms, CData().U16(0));
    stream.Record(kInterfaceEnd);
    {
        // The user name field has a fixed size of 112 bytes: 2 for the count, 1 for the flags, 6
        // for the characters, and spaces for the rest.
        std::string user = UnicodeString("Tallix", false);
        user.resize(112, ' ');
        stream.Record(kWriteAccess, user);
    }
    // 1200 is the Windows code page number of UTF-16LE.
    stream.Record(kCodePage, CData().U16(1200));
    stream.Record(kDsf, CData().U16(0));
    {
        CData ids;
        // Sheet ids start at 1 and follow the order of the sheets.
        for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
            ids.U16(static_cast<unsigned>(i + 1));
        stream.Record(kRRTabId, ids);
    }
    stream.Record(kWinProtect, CData().U16(0));
    stream.Record(kProtect, CData().U16(0));
    stream.Record(kPassword, CData().U16(0));
    stream.Record(kProt4Rev, CData().U16(0));
    stream.Record(kProt4RevPass, CData().U16(0));
    stream.Record(kWindow1, CData()
                                .U16(0x0168)
                                .U16(0x001E)
                                .U16(0x3A5C)
                                .U16(0x2310)
                                .U16(0x0038)  // scroll bars and sheet tabs shown
                                .U16(0)       // the first sheet active
                                .U16(0)
                                .U16(1)
                                .U16(0x0258));
    stream.Record(kBackup, CData().U16(0));
    stream.Record(kHideObj, CData().U16(0));
    stream.Record(kDate1904, CData().U16(0));
    stream.Record(kCalcPrecision, CData().U16(1));
    stream.Record(kRefreshAll, CData().U16(0));
    stream.Record(kBookBool, CData().U16(0));
    WriteFonts(stream);
    WriteFormats(stream);
    WriteXfsAndStyles(stream);
    stream.Record(kUsesElfs, CData().U16(0));

    std::vector<std::size_t> sheetPositions;
    for (const WorkbookSheet& sheet : workbook.sheets) {
        // The position of the sheet's offset field: the first four bytes of the data, just past
        // the four-byte record header. It is written as zero here and filled in by the loop at the
        // end, so the field must stay first in the record.
        sheetPositions.push_back(stream.Size() + 4);
        stream.Record(kBoundSheet,
                      CData().U32(0).U8(0).U8(0).Bytes(UnicodeString(sheet.name, true)));
    }
    stream.Record(kCountry, CData().U16(1).U16(1));

    // Counts every text cell, repeated texts included, for the first number of the SST.
    std::uint32_t references = 0;
    for (const WorkbookSheet& sheet : workbook.sheets)
        for (const WorkbookCell& cell : sheet.cells)
            if (cell.kind == WorkbookCell::Kind::Text) ++references;
    WriteSharedStrings(stream, workbook, references);
    stream.Record(kEof);

    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        // Taken before WriteSheet adds anything, so the size is the position of the sheet's BOF
        // record, which is what BOUNDSHEET has to point to.
        stream.Patch32(sheetPositions[i], static_cast<std::uint32_t>(stream.Size()));
        WriteSheet(stream, workbook.sheets[i], i == 0);
    }
    return stream.Take();
}
