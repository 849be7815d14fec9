#include "core/run/ParallelWorker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/engine/CountFile.h"
#include "core/run/CountWorker.h"
#include "core/run/FolderWalk.h"
#include "core/run/RunThread.h"
#include "core/run/WaitableValue.h"

namespace {

// One file on its way from the walk through a counting thread to the sink. Slots are reused
// round the ring, so their strings and vectors keep their capacity from file to file.
//
// The slot's mark tells which file of the run is in it and how far it has come (its sequence
// number and state). Each thread waits on the mark of the one slot it needs, and whoever changes
// a mark wakes the threads waiting on it: no lock is shared, and no thread is woken for a file
// that is not its own.
struct CFileSlot {
    enum State : std::int64_t {
        kListed = 0,    // the walk has put the file here
        kCounting = 1,  // a counting thread has started on it
        kCounted = 2,
        kNone = 3,  // no file: the walk ended before it, or a stop came before it was started
    };
    // Counted from a round before the first file, so that no mark is negative.
    static std::int64_t Mark(std::int64_t sequence, State state) {
        return (sequence + kParallelWindow) * 4 + state;
    }
    static std::int64_t SequenceOf(std::int64_t mark) { return mark / 4 - kParallelWindow; }
    static std::int64_t StateOf(std::int64_t mark) { return mark % 4; }

    CWaitableValue mark;
    std::string fullPath;
    std::shared_ptr<const CNativeFolder> folder;  // kept open until the file is counted
    CountChoice choice;
    CountSettings settings;
    std::optional<FileStats> stats;  // none: no longer a regular file since it was listed
    CountedFile file;  // filled by the counting thread, so the reporter only hands it on
    std::vector<std::int64_t> suspiciousLines;
};

// The mark of every slot once the run closes: later than any file, so every waiting thread goes.
constexpr std::int64_t kClosedMark = std::numeric_limits<std::int64_t>::max();

// The counting threads are woken for the files listed this many at a time, for the file the
// reporter waits for at once, and before the walker sleeps or when it ends: a wake-up costs the
// walk, which sets the pace, far more than listing a file, and woken in bursts the counting
// threads find the files of the next burst listed before they finish, instead of sleeping after
// every file. In the same way the walker, once the ring is full, is woken when this many files
// have been reported since.
constexpr std::int64_t kWakeBatch = 64;
constexpr std::int64_t kRoomBatch = 32;

// The run: the walk on a thread of its own, listing files into the slots in walk order; the
// counting threads, each taking the next file; and the calling thread, which gives the sink
// every counted file in walk order. The walk goes as fast as one thread lists folders, and the
// calling thread does nothing but report, so neither holds up the counting.
class CParallelRun {
public:
    CParallelRun(const CountRun& run, int jobs, CStringLog& log) : m_run(run), m_log(log) {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            // As if the file of a round before had been reported.
            m_slots[i].mark.Store(CFileSlot::Mark(static_cast<std::int64_t>(i) - kParallelWindow,
                                                  CFileSlot::kCounted));
        }
        // The walk starts first, so that it reads its first inputs as soon as the run starts.
        try {
            m_walker = CRunThread([this] { Walk(); });
            m_threads.reserve(static_cast<std::size_t>(jobs));
            for (int i = 0; i < jobs; ++i) m_threads.emplace_back([this] { CountFiles(); });
        } catch (const std::exception&) {  // no thread, or no memory to start one
            // Fewer counting threads than asked for still count.
        }
        // Without a walker or a counting thread the caller counts alone.
        if (m_threads.empty()) Close();
    }

    bool IsRunning() const { return !m_threads.empty(); }

    ~CParallelRun() { Close(); }

    CParallelRun(const CParallelRun&) = delete;
    CParallelRun& operator=(const CParallelRun&) = delete;

    // Reports every file in walk order, as the single worker would: a stop lets in the file
    // being reported or counted and nothing after it.
    void Run() {
        for (std::int64_t sequence = 0;; ++sequence) {
            if (!ReportFile(sequence)) break;
            if ((sequence + 1) % kRoomBatch == 0) {
                m_reported.Store(sequence + 1);
            } else {
                m_reported.StoreQuietly(sequence + 1);
            }
            if (m_run.stop.StopRequested()) break;
        }
        Close();
        if (m_countFailure) std::rethrow_exception(m_countFailure);
        if (m_walkFailure) std::rethrow_exception(m_walkFailure);
    }

private:
    // Gives the sink the file of sequence once it is counted. False when there is none: the walk
    // has ended, or a stop came and no counting thread had started on it.
    bool ReportFile(std::int64_t sequence) {
        CFileSlot& slot = SlotOf(sequence);
        // Listed before the reporter came to it, the file may still wait for its counting thread
        // to be woken.
        if (slot.mark.Load() == CFileSlot::Mark(sequence, CFileSlot::kListed)) slot.mark.Wake();
        const std::int64_t mark = slot.mark.Await([&](std::int64_t value) {
            if (CFileSlot::SequenceOf(value) != sequence) return true;  // not yet listed
            const std::int64_t state = CFileSlot::StateOf(value);
            if (state == CFileSlot::kCounted || state == CFileSlot::kNone) return false;
            // Listed or being counted; a stop now lets in only a file that is being counted.
            return !(state == CFileSlot::kListed && m_run.stop.StopRequested());
        });
        if (CFileSlot::StateOf(mark) != CFileSlot::kCounted) return false;
        m_run.sink.Progress(slot.fullPath);
        if (slot.stats) {
            ReportCountedFile(m_run.sink, m_log, slot.settings.logPath, slot.suspiciousLines, slot.file);
        }
        return true;
    }

    // Ends the walk from inside once the run has closed.
    struct CClosed {};

    // The walker thread's body.
    void Walk() {
        try {
            WalkMatchingFiles(m_run.request, m_run.stop, m_run.problems,
                              [this](const std::string& fullPath,
                                     const std::shared_ptr<const CNativeFolder>& folder) {
                                  ListFile(fullPath, folder);
                              });
        } catch (const CClosed&) {
        } catch (...) {
            m_walkFailure = std::current_exception();  // the caller rethrows it
        }
        // The end of the walk stands where the next file would.
        if (AwaitRoom()) SlotOf(m_nListed).mark.Store(CFileSlot::Mark(m_nListed, CFileSlot::kNone));
        WakeListed();
    }

    // Called by the walk for each matching file, in walk order.
    void ListFile(const std::string& fullPath, const std::shared_ptr<const CNativeFolder>& folder) {
        if (!AwaitRoom()) throw CClosed();
        if (m_run.stop.StopRequested()) return;  // the walk itself sees the stop before its next entry
        // Until its mark says it is listed, the slot is the walker's alone.
        CFileSlot& slot = SlotOf(m_nListed);
        slot.fullPath = fullPath;
        slot.folder = folder;
        slot.choice = ChooseCounting(fullPath, m_run.request.extensions, m_run.request.mode);
        m_run.settings.Read(slot.settings);
        slot.mark.StoreQuietly(CFileSlot::Mark(m_nListed, CFileSlot::kListed));
        const bool awaited = m_nListed <= m_reported.Load();  // the reporter waits for it
        ++m_nListed;
        if (awaited || m_nListed - m_nWoken >= kWakeBatch) WakeListed();
    }

    // Wakes the counting threads that sleep on files listed since the last time.
    void WakeListed() {
        for (; m_nWoken < m_nListed; ++m_nWoken) SlotOf(m_nWoken).mark.Wake();
    }

    // Waits until the slot of the next file to list is free, its file of a round before
    // reported; false once the run closes.
    bool AwaitRoom() {
        if (m_nListed - m_reported.Load() < kParallelWindow) return true;
        // Full: sleep until a burst of room is free, which the reporter wakes the walker for.
        WakeListed();  // the reporter may be waiting for one of them
        m_reported.Await([&](std::int64_t reported) {
            return !m_bClosing.load() && m_nListed - reported > kParallelWindow - kRoomBatch;
        });
        return !m_bClosing.load();
    }

    // The body of each counting thread. A failure (no memory for a file's lines, say) ends the
    // run: the file is given up, so that the reporter stops there, and the caller hears why.
    void CountFiles() {
        std::int64_t sequence = -1;
        try {
            while (CountFile(sequence = m_nNext.fetch_add(1))) {
            }
        } catch (...) {
            {
                std::lock_guard lock(m_failureMutex);
                if (!m_countFailure) m_countFailure = std::current_exception();
            }
            Advance(SlotOf(sequence), sequence, CFileSlot::kCounting, CFileSlot::kNone);
        }
    }

    // Counts the file of sequence once it is listed; false when there is none to count, nor any
    // after it: the walk has ended, a stop came, or the run closes.
    bool CountFile(std::int64_t sequence) {
        CFileSlot& slot = SlotOf(sequence);
        const std::int64_t mark = slot.mark.Await(
            [&](std::int64_t value) { return CFileSlot::SequenceOf(value) < sequence; });
        // The walk ended before this file, or the run closes.
        if (mark != CFileSlot::Mark(sequence, CFileSlot::kListed)) return false;
        if (m_run.stop.StopRequested()) {
            // A stop came before the file was started: it is not counted, nor any after it.
            Advance(slot, sequence, CFileSlot::kListed, CFileSlot::kNone);
            return false;
        }
        if (!Advance(slot, sequence, CFileSlot::kListed, CFileSlot::kCounting)) return false;
        slot.suspiciousLines.clear();
        slot.stats = CountFoundFile(slot.choice, slot.fullPath, slot.folder.get(),
                                    slot.settings.method, slot.suspiciousLines);
        slot.folder.reset();
        if (slot.stats) {
            FillCountedFile(slot.file, slot.fullPath, *slot.stats, m_run.request.mode, slot.choice);
        }
        return Advance(slot, sequence, CFileSlot::kCounting, CFileSlot::kCounted);
    }

    // A counting thread moves its file from one state to the next, unless the run has closed
    // meanwhile: the mark of a closed run must stay, so that every thread waiting on it goes.
    static bool Advance(CFileSlot& slot, std::int64_t sequence, CFileSlot::State from,
                        CFileSlot::State to) {
        return slot.mark.Exchange(CFileSlot::Mark(sequence, from), CFileSlot::Mark(sequence, to));
    }

    // Ends the run: every thread that waits goes, and all are joined.
    void Close() {
        if (m_bClosed) return;
        m_bClosed = true;
        m_bClosing.store(true);
        m_reported.Store(std::numeric_limits<std::int64_t>::max() / 2);
        m_walker.Join();
        for (CFileSlot& slot : m_slots) slot.mark.Store(kClosedMark);
        for (CRunThread& thread : m_threads) thread.Join();
        m_threads.clear();
    }

    CFileSlot& SlotOf(std::int64_t sequence) {
        return m_slots[static_cast<std::size_t>(sequence % kParallelWindow)];
    }

    const CountRun& m_run;
    CStringLog& m_log;
    std::array<CFileSlot, kParallelWindow> m_slots;
    std::int64_t m_nListed = 0;            // the walker's own count of files listed
    std::int64_t m_nWoken = 0;             // files whose counting threads have been woken
    std::atomic<std::int64_t> m_nNext{0};  // the next file for a counting thread to take
    CWaitableValue m_reported;             // files given to the sink
    std::atomic<bool> m_bClosing{false};
    bool m_bClosed = false;
    std::exception_ptr m_walkFailure;
    std::mutex m_failureMutex;
    std::exception_ptr m_countFailure;  // the first counting thread's failure
    std::vector<CRunThread> m_threads;
    CRunThread m_walker;
};

}  // namespace

void CountWorkerParallel(const CountRun& run, int jobs) {
    if (jobs <= 1) return CountWorker(run);
    CStringLog log;
    {
        CParallelRun parallel(run, std::min(jobs, kParallelWindow), log);
        if (!parallel.IsRunning()) return CountWorker(run);
        parallel.Run();
    }
    FinishRun(run, log);
}

