// The counting run on one counting thread, with the walk and the first read of each file a few
// files ahead on a thread of its own, so that the reading overlaps the counting.
#pragma once

#include "core/run/CountRun.h"

// Runs like CountWorker(run), counting on the calling thread. The settings are read on the
// calling thread as each file is counted, as CountWorker reads them; the sink is called on the
// calling thread, in the order CountWorker gives.
void CountWorkerReadingAhead(const CountRun& run);
