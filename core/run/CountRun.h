// What every counting worker is given (the fixed request, the live settings, the stop flag and
// the sink) and the steps all of them share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/StringLog.h"
#include "core/run/CountedFile.h"
#include "core/run/LiveSettings.h"
#include "core/run/RunProblems.h"
#include "core/run/RunRequest.h"
#include "core/run/RunSink.h"
#include "core/run/StopFlag.h"

// Threads: the sink is called on the thread that runs the worker, in walk order. The request is
// read by the walking thread too and must not change during the run; the settings are read under
// their lock, and the stop flag is atomic.
struct CountRun {
    const RunRequest& request;
    const CLiveSettings& settings;
    const CStopFlag& stop;
    IRunSink& sink;
    CRunProblems& problems;  // added to from any thread of the run
};

// What follows counting a file: the log entries of its suspicious lines in the run's log, then
// the sink's Counted.
void ReportCountedFile(IRunSink& sink, CStringLog& log, const std::string& logPath,
                       const std::vector<std::int64_t>& suspiciousLines, const CountedFile& file);

// The end of a run: a log that failed joins what the run could not write, then the sink's
// Finished tells whether a stop was asked for.
void FinishRun(const CountRun& run, const CStringLog& log);
