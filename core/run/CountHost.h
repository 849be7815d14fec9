// The seam between the counting worker and the window (or command line) that runs it: the run's
// inputs, the idle flag, and the six operations through which the worker shows what it counts.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/engine/Records.h"
#include "core/run/FileRow.h"

class ExtensionTable;
struct FileStats;

// The two settings the Setting dialog may change during a run. The worker reads them together,
// once per matching file before it is counted, so that a change applies from the next file on
// and a half-written log path is never seen.
struct CountSettings {
    MixedLineMethod method = kDefaultMixedLineMethod;
    std::string logPath;
};

// Implemented by the main dialog (which queues the six operations onto the main thread, in order)
// and by tallix-cli (which carries them out directly).
//
// Threads: CountWorker calls everything on the thread that runs it. CountWorkerParallel and
// CountWorkerReadingAhead call the six operations on their calling thread too, in the same order
// CountWorker would; the inputs are read on the thread that walks the folders (but for
// Extensions() and Settings() in CountWorkerReadingAhead, read on its calling thread as each
// file is counted), so they must be safe to read from another thread (Settings() is read under
// a lock, the others do not change during a run).
//
// The idle flag: the host sets it to 0 before starting a run and to 1 to ask for a stop. At its
// end the worker itself sets it to 1 (an atomic exchange, so a stop request is never lost) and
// then calls Finish(stoppedByUser), where stoppedByUser tells whether the flag already read 1:
// the host then shows "Stopped by the user" if true, "Counting over!" otherwise. Because the flag
// reads 1 before Finish has been carried out, a host must not start another run until the worker
// function has returned.
class ICountHost {
public:
    virtual ~ICountHost() = default;

    // Inputs.
    virtual std::string Folder() const = 0;      // read once, at the start
    virtual bool IncludeSubfolders() const = 0;  // read at every folder entry met
    // Read once, at the start: whether links to folders are entered too. The window has no such
    // switch: by default a link to a folder is passed over (a link to a file is counted).
    virtual bool FollowLinks() const { return false; }
    // Read once, at the start: folder names the walk does not enter, as patterns ("node_modules;
    // .git"). Empty skips nothing; the start folder is always walked.
    virtual std::string SkipFolders() const { return {}; }
    virtual std::string Pattern() const = 0;               // read for every file entry
    virtual const ExtensionTable& Extensions() const = 0;  // used for every matching file
    virtual CountSettings Settings() const = 0;            // once per matching file, under a lock
    virtual std::atomic<std::int32_t>& IdleFlag() = 0;     // 1 idle or stop requested, 0 running
    // Pattern() and Settings() as the workers read them, written over what the worker holds, so
    // that a host whose inputs are plain values can copy them into the room already there
    // instead of making new strings for every file.
    virtual void ReadPattern(std::string& pattern) const { pattern = Pattern(); }
    virtual void ReadSettings(CountSettings& settings) const { settings = Settings(); }

    // The window operations, each completed (or queued in order) before the worker goes on.
    virtual void ShowProgress(const std::string& fullPath) = 0;  // shows "Counting:<fullPath>"
    // Before each row: capacity = GrowListCapacity(capacity, totals.nFiles); reserve capacity.
    virtual void ReserveRows() = 0;
    // The host may take the row's texts or copy them; the worker makes its next row anew.
    virtual void AddRow(FileRow&& row) = 0;
    virtual void RedrawRow() = 0;                          // the row just added
    virtual void AddToTotals(const FileStats& stats) = 0;  // totals.Add(stats), then show them
    // Once, at the end: stop the busy timer, completion text, idle look of the Count button.
    virtual void Finish(bool stoppedByUser) = 0;
};

// The list's room for rows, raised by 1000 once the files counted before the current one exceed
// it: with the 1000 of a fresh run, the 1002nd file raises it to 2000.
std::int64_t GrowListCapacity(std::int64_t capacity, std::int64_t filesCounted);
