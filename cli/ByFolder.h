// The table by folder that --by-folder prints after the report.
#pragma once

#include <iosfwd>

#include "cli/Options.h"
#include "core/export/RowSource.h"

// The folders of the run down to options.byFolderDepth levels below the counted folder, most
// code first, then the total. Writes nothing when the option was not given.
void WriteByFolderTable(std::ostream& out, const IRowSource& rows, const CliOptions& options);
