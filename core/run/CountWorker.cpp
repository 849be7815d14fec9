#include "core/run/CountWorker.h"

#include <optional>

#include "core/engine/CountFile.h"
#include "core/run/FolderWalk.h"

void CountWorker(const CountRun& run) {
    // Kept from file to file, so that a file costs no new strings.
    std::vector<std::int64_t> suspiciousLines;
    CountSettings settings;
    CountedFile file;
    CStringLog log;
    WalkMatchingFiles(
        run.request, run.stop, run.problems,
        [&](const std::string& fullPath, const std::shared_ptr<const CNativeFolder>& folder) {
            run.sink.Progress(fullPath);
            CountChoice choice = ChooseCounting(fullPath, run.request.extensions, run.request.mode);
            run.settings.Read(settings);
            suspiciousLines.clear();
            const std::optional<FileStats> stats =
                CountFoundFile(choice, fullPath, folder.get(), settings.method, suspiciousLines);
            if (!stats) return;  // no longer a regular file since it was listed
            FillCountedFile(file, fullPath, *stats, run.request.mode, choice);
            ReportCountedFile(run.sink, log, settings.logPath, suspiciousLines, file);
        });
    FinishRun(run, log);
}
