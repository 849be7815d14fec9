// Where a counting run reports, in walk order and on the thread that called the worker: the file
// about to be counted, each counted file, and the end.
#pragma once

#include <string>

#include "core/run/CountedFile.h"

class IRunSink {
public:
    virtual ~IRunSink() = default;
    // The file the run is at; every Counted follows its Progress.
    virtual void Progress(const std::string& fullPath) = 0;
    // The sink copies what it keeps: the worker fills the same file again for the next one.
    virtual void Counted(const CountedFile& file) = 0;
    // Once, last; stopped tells whether a stop was asked for before the run ended.
    virtual void Finished(bool stopped) = 0;
};
