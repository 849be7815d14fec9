// The single counting worker: the walk, the counting and the reporting on one thread.
#pragma once

#include "core/run/CountRun.h"

// The body of a counting run: walks the folders of run.request, counts every matching file and reports
// it to the sink, then finishes. A stop lets in the file being counted and nothing after it.
void CountWorker(const CountRun& run);
