/*
 * Totals the run's rows by folder; TotalFolders gets an empty folder name unless exactly one
 * folder was counted.
 */
#include "cli/ByFolder.h"

#include "core/export/FolderTotals.h"

void WriteByFolderTable(std::ostream& out, const IRowSource& rows, const CliOptions& options) {
    if (!options.byFolderDepth) return;
    const std::string folder = options.folders.size() == 1 ? options.folders.front() : std::string();
    WriteFolderTable(out, TotalFolders(rows, folder), *options.byFolderDepth);
}
