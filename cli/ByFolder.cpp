#include "cli/ByFolder.h"

#include "core/export/FolderTotals.h"

void WriteByFolderTable(std::ostream& out, const IRowSource& rows, const CliOptions& options) {
    if (!options.byFolderDepth) return;
    WriteFolderTable(out, TotalFolders(rows, options.folder), *options.byFolderDepth);
}
