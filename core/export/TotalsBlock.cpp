/*
 * Writes the closing totals through formats the caller supplies, so that each report words the
 * lines its own way while the figures, their order and the CR LF line ends stay the same.
 */
#include "core/export/TotalsBlock.h"

#include <ostream>

#include "core/engine/Records.h"
#include "core/export/Formats.h"

void WriteTotalsBlock(std::ostream& out, const RunTotals& totals, const TotalsFormats& formats) {
    // "%lld" takes a long long, while std::int64_t is a plain long on some platforms.
    const auto count = [](std::int64_t n) { return static_cast<long long>(n); };
    const ScaledSize size = ScaleSize(totals.nBytes);
    out << "\r\nTotal\r\n"
        << FormatText(formats.files, count(totals.nFiles)) << "\r\n"
        << FormatText(formats.size, static_cast<double>(size.value), size.unit) << "\r\n"
        << FormatText(formats.total, count(totals.nTotal)) << "\r\n"
        << FormatText(formats.code, count(totals.nCode), Share(totals.nCode, totals.nTotal))
        << "\r\n"
        << FormatText(formats.comment, count(totals.nComment),
                      Share(totals.nComment, totals.nTotal))
        << "\r\n"
        << FormatText(formats.blank, count(totals.nBlank), Share(totals.nBlank, totals.nTotal))
        << "\r\n";
}
