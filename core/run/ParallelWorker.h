// The counting run on several threads: the same walk, rows, totals and log as CountWorker, with
// the files counted ahead of the one being reported by a pool of counting threads.
#pragma once

#include "core/run/CountRun.h"
#include "core/run/JobCount.h"

// The most files counted ahead of the one being reported, which bounds the memory of a run (a few
// MB): deep enough that while one thread counts a file of many megabytes, for milliseconds, the
// others go on counting the files after it instead of waiting for it to be reported.
inline constexpr int kParallelWindow = 4096;

// Runs like CountWorker(run), counting on `jobs` threads; jobs <= 1 is CountWorker itself. The
// walk runs on a thread of its own, which reads the settings once per matching file, in walk
// order; the sink is called on the calling thread, in the order CountWorker gives, so it sees the
// same rows and log entries whatever the number of threads. A stop lets in the first file, in
// walk order, that is being reported or counted, as CountWorker lets in the file it is counting,
// and drops every file after it. A failure of the walk reaches the caller.
void CountWorkerParallel(const CountRun& run, int jobs);
