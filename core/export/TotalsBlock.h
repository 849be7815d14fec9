#pragma once

#include <iosfwd>

struct RunTotals;

// The block of totals that ends the text report and the CSV file: an empty line, "Total",
// then six lines, each from its own printf format. Files and total lines take the count
// ("%lld"); size takes the scaled value and unit ("%f" and "%s"); the three shares take the
// count and the share in percent.
struct TotalsFormats {
    const char* files;
    const char* size;
    const char* total;
    const char* code;
    const char* comment;
    const char* blank;
};

void WriteTotalsBlock(std::ostream& out, const RunTotals& totals, const TotalsFormats& formats);
