#include "core/run/ReadAheadWorker.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/engine/CountFile.h"
#include "core/run/CountWorker.h"
#include "core/run/FolderWalk.h"
#include "core/run/RunThread.h"
#include "core/run/WaitableValue.h"

namespace {

// The run of CountWorkerReadingAhead: the walk on a thread of its own, which also opens each
// file and reads its first window into a slot of a small ring; the calling thread counts the
// files in walk order from there and reports them. The two threads wake each other only once
// every kAheadBurst files, as a wake-up costs more than reading a small file.
class CReadAheadRun {
public:
    CReadAheadRun(const CountRun& run, CStringLog& log) : m_run(run), m_log(log) {
        try {
            m_walker = CRunThread([this] { Walk(); });
        } catch (const std::exception&) {  // no thread, or no memory to start one
            // Without a thread of its own the caller counts alone.
        }
    }
    ~CReadAheadRun() { Close(); }
    CReadAheadRun(const CReadAheadRun&) = delete;
    CReadAheadRun& operator=(const CReadAheadRun&) = delete;

    bool IsRunning() const { return m_walker.Joinable(); }

    // Counts and reports every file in walk order, as CountWorker would; a stop lets in the
    // file being counted and nothing after it.
    void Run() {
        for (std::int64_t sequence = 0;; ++sequence) {
            const std::int64_t listed = m_listed.Await(
                [&](std::int64_t value) { return value / 2 <= sequence && value % 2 == 0; });
            if (listed / 2 <= sequence) break;  // the walk has ended before this file
            CountAndReport(m_slots[static_cast<std::size_t>(sequence % kAheadSlots)]);
            if ((sequence + 1) % kAheadBurst == 0) {
                m_consumed.Store(sequence + 1);
            } else {
                m_consumed.StoreQuietly(sequence + 1);
            }
            if (m_run.stop.StopRequested()) break;
        }
        Close();
        if (m_walkFailure) std::rethrow_exception(m_walkFailure);
    }

private:
    static constexpr std::int64_t kAheadSlots = 16;
    static constexpr std::int64_t kAheadBurst = 8;
    static_assert(kAheadSlots >= 2 * kAheadBurst, "neither thread may wait for the other's burst");

    // One file on its way from the walk to the calling thread. The reader and the strings keep
    // their buffers from file to file.
    struct CSlot {
        std::string fullPath;
        CountChoice choice;
        CountSettings settings;
        OpenResult opened = OpenResult::kNotAFile;
        CTextReader reader;
        std::vector<std::int64_t> suspiciousLines;
        CountedFile file;
    };

    struct CClosed {};

    void CountAndReport(CSlot& slot) {
        m_run.sink.Progress(slot.fullPath);
        // Here rather than on the walking thread, which sets the pace, and so at the moment
        // CountWorker reads them.
        slot.choice = ChooseCounting(slot.fullPath, m_run.request.extensions, m_run.request.mode);
        m_run.settings.Read(slot.settings);
        slot.suspiciousLines.clear();
        const std::optional<FileStats> stats = CountOpenedFile(
            slot.opened, slot.choice, slot.reader, slot.settings.method, slot.suspiciousLines);
        if (!stats) return;  // no longer a regular file since it was listed
        FillCountedFile(slot.file, slot.fullPath, *stats, m_run.request.mode, slot.choice);
        ReportCountedFile(m_run.sink, m_log, slot.settings.logPath, slot.suspiciousLines,
                          slot.file);
    }

    // The walker thread's body. The listed count is published as count * 2, plus 1 once the
    // walk has ended.
    void Walk() {
        try {
            WalkMatchingFiles(m_run.request, m_run.stop, m_run.problems,
                              [this](const std::string& fullPath,
                                     const std::shared_ptr<const CNativeFolder>& folder) {
                                  ListFile(fullPath, folder.get());
                              });
        } catch (const CClosed&) {
        } catch (...) {
            m_walkFailure = std::current_exception();  // the caller rethrows it
        }
        m_listed.Store(m_nListed * 2 + 1);
    }

    void ListFile(const std::string& fullPath, const CNativeFolder* folder) {
        if (m_bClosing.load()) throw CClosed();
        if (m_nListed - m_consumed.Load() >= kAheadSlots) {
            // Full: sleep until a burst of room is free, which the caller wakes the walker for.
            m_consumed.Await([&](std::int64_t consumed) {
                return !m_bClosing.load() && m_nListed - consumed > kAheadSlots - kAheadBurst;
            });
            if (m_bClosing.load()) throw CClosed();
        }
        if (m_run.stop.StopRequested())
            return;  // the walk itself sees the stop before its next entry
        // Until the count says it is listed, the slot is the walker's alone.
        CSlot& slot = m_slots[static_cast<std::size_t>(m_nListed % kAheadSlots)];
        slot.fullPath = fullPath;
        slot.opened = slot.reader.OpenFile(fullPath, folder);
        if (slot.opened == OpenResult::kOpened) slot.reader.Prefetch();
        ++m_nListed;
        if (m_nListed % kAheadBurst == 0) {
            m_listed.Store(m_nListed * 2);
        } else {
            m_listed.StoreQuietly(m_nListed * 2);
        }
    }

    void Close() {
        if (m_bClosed) return;
        m_bClosed = true;
        m_bClosing.store(true);
        m_consumed.Store(std::numeric_limits<std::int64_t>::max() / 2);
        m_walker.Join();
    }

    const CountRun& m_run;
    CStringLog& m_log;
    std::array<CSlot, kAheadSlots> m_slots;
    std::int64_t m_nListed = 0;  // the walker's own count of files listed
    CWaitableValue m_listed;     // files listed, * 2, + 1 once the walk has ended
    CWaitableValue m_consumed;   // files counted and reported
    std::atomic<bool> m_bClosing{false};
    bool m_bClosed = false;
    std::exception_ptr m_walkFailure;
    CRunThread m_walker;
};

}  // namespace

void CountWorkerReadingAhead(const CountRun& run) {
    CStringLog log;
    {
        CReadAheadRun readAhead(run, log);
        if (!readAhead.IsRunning()) return CountWorker(run);
        readAhead.Run();
    }
    FinishRun(run, log);
}
