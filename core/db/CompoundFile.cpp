/*
 * Lays out a compound file with a single stream as one string. The sector counts are settled
 * first, because the FAT has to map its own sectors as well; then the whole file is allocated as
 * zeros and each part is written into its place. After the header come the stream, the directory,
 * the FAT and, for large files, the DIFAT, each in consecutive sectors. The zero fill also serves
 * as the padding of the stream and of its last sector.
 */
#include "core/db/CompoundFile.h"

#include <cstdint>
#include <vector>

#include "core/db/DatabaseError.h"

namespace {

constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kEntriesPerFatSector = kSectorSize / 4;
// The header holds this many FAT sector numbers from byte 76 on, and 76 + 109 * 4 = 512 fills it
// exactly. Further ones go into DIFAT sectors.
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kMiniStreamCutoff = 4096;

constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// The same value as kFreeSector, but used for links between directory entries, not for sectors.
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

void Put16(std::string& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One 128-byte directory entry.
std::string DirectoryEntry(std::u16string_view name, std::uint8_t type, std::uint32_t child,
                           std::uint32_t start, std::uint32_t size, bool excelClass) {
    std::string entry(128, '\0');
    // An unused entry keeps an empty name and a length of zero, but its links are still set to
    // none below, since zero would point to the root entry.
    if (type != 0) {
        for (std::size_t i = 0; i < name.size(); ++i) Put16(entry, 2 * i, name[i]);
        // The length is in bytes and counts the terminating zero: a name of 8 units gives 18. The
        // field has 64 bytes, hence the limit of 31 units checked in BuildCompoundFile.
        Put16(entry, 64, static_cast<std::uint16_t>(2 * (name.size() + 1)));
    }
    entry[66] = static_cast<char>(type);
    entry[67] = type != 0 ? 1 : 0;  // black: a tree of one node is a valid red-black tree
    Put32(entry, 68, kNoStream);
    Put32(entry, 72, kNoStream);
    Put32(entry, 76, child);
    if (excelClass) {
        // The class of an Excel 97-2003 workbook, {00020820-0000-0000-C000-000000000046}.
        static const unsigned char kClsid[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
        // The first three parts of the class id are stored little-endian, so 00020820 begins with
        // 20 08 02 00.
        for (int i = 0; i < 16; ++i) entry[80 + i] = static_cast<char>(kClsid[i]);
    }
    Put32(entry, 116, start);
    Put32(entry, 120, size);
    return entry;
}

}  // namespace

std::string BuildCompoundFile(std::u16string_view streamName, std::string_view stream) {
    if (streamName.size() > 31) throw CDatabaseError("A compound file stream name is too long.");
    // The padded size is used for the sectors and in the directory entry alike: 1000 bytes become
    // 4096, or 8 sectors.
    const std::size_t streamSize = std::max(stream.size(), kMiniStreamCutoff);
    if (streamSize > 0xFFFFFFFFull - kSectorSize)
        throw CDatabaseError("The workbook is too large for an Excel 97-2003 file.");

    // Sectors: the stream, one directory sector, the FAT sectors, the DIFAT sectors. The FAT
    // must map every one of them, so grow the FAT and the DIFAT until they cover themselves.
    const std::size_t streamSectors = (streamSize + kSectorSize - 1) / kSectorSize;
    const std::size_t directorySector = streamSectors;
    std::size_t fatSectors = 1, difatSectors = 0;
    // Each added FAT or DIFAT sector needs a FAT entry itself, so the counts are worked out again
    // until they hold. A stream of 1,000,000 bytes takes 1954 sectors; with one FAT sector the
    // total is 1956, which needs 16. The second pass finds a total of 1971, still 16, and stops.
    // The FAT count never shrinks, so the loop cannot swing back and forth.
    for (;;) {
        // Rounds up the FAT sectors beyond the header's 109, at 127 to a DIFAT sector: 110 to 236
        // FAT sectors need one, 237 need two.
        const std::size_t difatNeeded =
            fatSectors > kHeaderDifatEntries
                ? (fatSectors - kHeaderDifatEntries + kEntriesPerFatSector - 2) /
                      (kEntriesPerFatSector - 1)
                : 0;
        const std::size_t total = streamSectors + 1 + fatSectors + difatNeeded;
        const std::size_t fatNeeded = (total + kEntriesPerFatSector - 1) / kEntriesPerFatSector;
        if (fatNeeded <= fatSectors && difatNeeded == difatSectors) break;
        fatSectors = std::max(fatSectors, fatNeeded);
        difatSectors = difatNeeded;
    }
    const std::size_t firstFatSector = directorySector + 1;
    const std::size_t firstDifatSector = firstFatSector + fatSectors;
    const std::size_t totalSectors = firstDifatSector + difatSectors;

    // Entries past the last sector of the file keep the free mark.
    std::vector<std::uint32_t> fat(fatSectors * kEntriesPerFatSector, kFreeSector);
    for (std::size_t i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? static_cast<std::uint32_t>(i + 1) : kEndOfChain;
    fat[directorySector] = kEndOfChain;
    for (std::size_t i = 0; i < fatSectors; ++i) fat[firstFatSector + i] = kFatSector;
    for (std::size_t i = 0; i < difatSectors; ++i) fat[firstDifatSector + i] = kDifatSector;

    // The header takes up one sector's space in front of sector 0.
    std::string file((1 + totalSectors) * kSectorSize, '\0');

    // Header.
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i) file[i] = static_cast<char>(kSignature[i]);
    Put16(file, 24, 0x003E);  // minor version
    Put16(file, 26, 0x0003);  // major version 3
    Put16(file, 28, 0xFFFE);  // little-endian
    Put16(file, 30, 9);       // 512-byte sectors
    Put16(file, 32, 6);       // 64-byte mini sectors
    Put32(file, 44, static_cast<std::uint32_t>(fatSectors));
    Put32(file, 48, static_cast<std::uint32_t>(directorySector));
    Put32(file, 56, kMiniStreamCutoff);
    Put32(file, 60, kEndOfChain);  // no mini FAT
    Put32(file, 64, 0);
    Put32(file, 68, difatSectors > 0 ? static_cast<std::uint32_t>(firstDifatSector) : kEndOfChain);
    Put32(file, 72, static_cast<std::uint32_t>(difatSectors));
    for (std::size_t i = 0; i < kHeaderDifatEntries; ++i)
        Put32(file, 76 + 4 * i,
              i < fatSectors ? static_cast<std::uint32_t>(firstFatSector + i) : kFreeSector);

    // Sector numbers do not count the header, so sector 0 starts at byte 512.
    const auto sectorOffset = [](std::size_t sector) { return (sector + 1) * kSectorSize; };

    // Replaces as many bytes as it inserts, so the file keeps its size and the later offsets stay
    // right.
    file.replace(sectorOffset(0), stream.size(), stream);

    // Four entries of 128 bytes fill the directory sector. The root's child is entry 1, the
    // stream, which starts at sector 0. The root has no sectors of its own, as there is no mini
    // stream.
    const std::string directory =
        DirectoryEntry(u"Root Entry", 5, 1, kEndOfChain, 0, true) +
        DirectoryEntry(streamName, 2, kNoStream, 0, static_cast<std::uint32_t>(streamSize), false) +
        DirectoryEntry({}, 0, kNoStream, 0, 0, false) +
        DirectoryEntry({}, 0, kNoStream, 0, 0, false);
    file.replace(sectorOffset(directorySector), directory.size(), directory);

    for (std::size_t i = 0; i < fat.size(); ++i)
        Put32(file, sectorOffset(firstFatSector) + 4 * i, fat[i]);

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    for (std::size_t d = 0; d < difatSectors; ++d) {
        const std::size_t base = sectorOffset(firstDifatSector + d);
        for (std::size_t k = 0; k < kEntriesPerFatSector - 1; ++k) {
            // The numbering goes on where the header stops: the first DIFAT sector begins with FAT
            // sector 109, the second with 236.
            const std::size_t fatIndex = kHeaderDifatEntries + d * (kEntriesPerFatSector - 1) + k;
            Put32(file, base + 4 * k,
                  fatIndex < fatSectors ? static_cast<std::uint32_t>(firstFatSector + fatIndex)
                                        : kFreeSector);
        }
        Put32(file, base + 4 * (kEntriesPerFatSector - 1),
              d + 1 < difatSectors ? static_cast<std::uint32_t>(firstDifatSector + d + 1)
                                   : kEndOfChain);
    }
    return file;
}
