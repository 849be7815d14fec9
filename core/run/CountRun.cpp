/*
 * Holds the steps around a counted file and the end of a run: the file's record is filled, its
 * suspicious lines go to the log before the sink gets the record, and a log failure joins the
 * problems before the sink is told of the end.
 */
#include "core/run/CountRun.h"

#include "core/engine/StringLog.h"
#include "core/run/Pattern.h"
#include "core/run/TypeNames.h"

void FillCountedFile(CountedFile& file, const std::string& fullPath, const FileStats& stats,
                     CountMode mode, const Language* firstLineLanguage) {
    file.fullPath = fullPath;
    const std::string_view name = FileNameOf(fullPath);
    // Right only while name is the tail of fullPath: for src/a.cpp, 9 - 5 gives 4.
    file.nameStart = fullPath.size() - name.size();
    file.stats = stats;
    AssignTypeName(file.typeName, name, mode, firstLineLanguage);
}

void FillCountedFile(CountedFile& file, const std::string& fullPath, const FileStats& stats,
                     CountMode mode, const CountChoice& choice) {
    file.fullPath = fullPath;
    const std::string_view name = FileNameOf(fullPath);
    file.nameStart = fullPath.size() - name.size();
    file.stats = stats;
    AssignTypeName(file.typeName, name, mode, choice);
}

void ReportCountedFile(IRunSink& sink, CStringLog& log, const std::string& logPath,
                       const std::vector<std::int64_t>& suspiciousLines, const CountedFile& file) {
    log.Append(logPath, file.fullPath, suspiciousLines);
    sink.Counted(file);
}

void FinishRun(const CountRun& run, const CStringLog& log) {
    // An empty text means that the log did not fail, and nothing is added.
    if (std::string failure = log.LogFailure(); !failure.empty())
        run.problems.Add({RunProblem::kLog, std::string(), std::move(failure)});
    run.sink.Finished(run.stop.StopRequested());
}
