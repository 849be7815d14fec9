/*
 * Gathers a run's failures from two sources and words their count. Folders come from the problem
 * list, while files are recognised by the open error stored in their rows. DescribeUnread takes
 * the combined list and counts it by kind.
 */
#include "core/run/RunProblems.h"

#include <cstring>

#include "core/fs/Paths.h"
#include "core/run/RowStore.h"

std::vector<RunProblem> UnreadFilesAndFolders(const std::vector<RunProblem>& problems,
                                              const IRowSource& rows) {
    std::vector<RunProblem> unread;
    for (const RunProblem& problem : problems) {
        // Ignore-file and log problems are left out here.
        if (problem.kind == RunProblem::kFolder) unread.push_back(problem);
    }
    for (std::size_t i = 0; i < rows.RowCount(); ++i) {
        const RowView row = rows.Row(i);
        if (row.stats.nOpenError == 0) continue;
        std::string path(row.folder);
        path += kPathSeparator;
        path += row.name;
        // The reason becomes a std::string at once, as a later strerror call may overwrite the
        // text it returned.
        unread.push_back({RunProblem::kFile, std::move(path), std::strerror(row.stats.nOpenError)});
    }
    return unread;
}

std::string DescribeUnread(const std::vector<RunProblem>& unread) {
    std::size_t files = 0, folders = 0;
    // Every kind other than kFile counts as a folder.
    for (const RunProblem& problem : unread)
        (problem.kind == RunProblem::kFile ? files : folders)++;
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string text;
    if (files) text = count(files, "file", "files");
    if (files && folders) text += " and ";
    if (folders) text += count(folders, "folder", "folders");
    return text + " could not be read";
}
