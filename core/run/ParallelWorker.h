// The counting run on several threads: the same walk, rows, totals and log as CountWorker, with
// the files counted ahead of the one being reported by a pool of counting threads, or, on one
// counting thread, read ahead by the thread that walks.
#pragma once

#include "core/run/CountHost.h"
#include "core/run/CountWorker.h"

// The most files counted ahead of the one being reported, which bounds the memory of a run (a few
// MB): deep enough that while one thread counts a file of many megabytes, for milliseconds, the
// others go on counting the files after it instead of waiting for it to be reported.
inline constexpr int kParallelWindow = 4096;

// Runs like CountWorker(host), counting on `jobs` threads; jobs <= 1 is CountWorker itself. The
// walk runs on a thread of its own, which reads the inputs (settings once per matching file, in
// walk order); every operation of the host happens on the calling thread, in the order
// CountWorker gives them, so the host sees the same sequence of rows, totals and log entries
// whatever the number of threads. A stop lets in the first file, in walk order, that is being
// reported or counted, as CountWorker lets in the file it is counting, and drops every file after
// it. A failure of the walk reaches the caller.
void CountWorkerParallel(ICountHost& host, int jobs);

// Runs like CountWorker(host), counting on the calling thread, with the walk and the opening and
// first read of each file on a thread of its own, a few files ahead: so the reading overlaps the
// counting. The settings are read on the calling thread as each file is counted, as CountWorker
// reads them, the other inputs on the walking thread; every operation of the host happens on the
// calling thread, in the order CountWorker gives them.
void CountWorkerReadingAhead(ICountHost& host);

// One counting thread per processor, as both the window and tallix-cli count by default; 0 when
// the number of processors is not known (the single worker then counts).
int DefaultJobCount();
