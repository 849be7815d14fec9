#include "core/run/ParallelWorker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/engine/CountFile.h"
#include "core/fs/HeldFolders.h"
#include "core/fs/OwnFileTable.h"
#include "core/fs/Paths.h"
#include "core/run/CountWorker.h"
#include "core/run/FolderWalk.h"
#include "core/run/RunThread.h"
#include "core/run/WaitableValue.h"

namespace {

enum State : std::int64_t {
    kListed = 0,    // the walk has put the file (or the run) here
    kCounting = 1,  // a counting thread has started on the file
    kCounted = 2,
    kNone = 3,  // no file: the walk ended before it, or a stop came before it was started
};

// Which file (or run) of the run a slot holds and how far it has come: its sequence number and
// state. Counted from a round before the first, so that no mark is negative.
constexpr std::int64_t Mark(std::int64_t sequence, State state) {
    return (sequence + kParallelWindow) * 4 + state;
}
constexpr std::int64_t SequenceOf(std::int64_t mark) { return mark / 4 - kParallelWindow; }
constexpr std::int64_t StateOf(std::int64_t mark) { return mark % 4; }

// The mark of every slot once the run closes: later than any file, so every waiting thread goes.
constexpr std::int64_t kClosedMark = std::numeric_limits<std::int64_t>::max();

// One file on its way from the walk through a counting thread to the sink. Slots are reused
// round the ring, so their strings and vectors keep their capacity from file to file. Each thread
// waits on the mark of the one slot it needs, and whoever changes a mark wakes the threads
// waiting on it.
struct CFileSlot {
    CWaitableValue mark;
    std::int64_t run = 0;  // the run of files it was handed out in
    std::string name;      // in its folder, as the walk listed it
    std::string fullPath;  // joined by the counting thread
    CountChoice choice;
    std::optional<FileStats> stats;  // none: no longer a regular file since it was listed
    // Its folder could not be opened again in the counting thread's own table: the reporter,
    // in the table the walk opened it in, counts the file instead.
    bool countInSharedTable = false;
    CountedFile file;  // filled by the counting thread, so the reporter only hands it on
    std::vector<std::int64_t> suspiciousLines;
};

// Consecutive files of one folder, handed to one counting thread at a time: a thread takes a
// run, not a file, so that it is woken and opens the folder once for all of them.
struct CRunSlot {
    CWaitableValue mark;
    std::int64_t first = 0;  // the sequence of its first file
    std::int64_t count = 0;
    // Let go of by the walker, once the run is reported, or as the run closes: never by a
    // counting thread, whose table may be its own.
    std::shared_ptr<const CWalkedFolder> folder;
    std::shared_ptr<const CNativeFolder> open;
    CountSettings settings;  // read as the run is listed, as the single worker reads them per file
};

// The most files of a run: few enough that the files of a large folder spread over the threads,
// enough that a thread is woken, and opens a folder, a few times a folder at most.
constexpr std::int64_t kRunFiles = 16;

// The walker wakes a counting thread once this many files have been listed since it last woke
// one, for the file the reporter waits for at once, and before it sleeps or ends; each thread
// that starts a run wakes the next one that sleeps on a listed run. The walk sets the pace, and a
// wake-up costs far more than listing a file: so it wakes one thread a burst, and the threads
// wake each other. In the same way the walker, once the ring is full, is woken when this many
// files have been reported since.
constexpr std::int64_t kWakeBatch = 64;
constexpr std::int64_t kRoomBatch = 32;

// The run: the walk on a thread of its own, listing files into the slots in walk order and handing
// them out in runs of one folder; the counting threads, each taking the next run; and the calling
// thread, which gives the sink every counted file in walk order. The walker only lists and
// matches: the counting threads choose how each file is counted and join its full path.
class CParallelRun final : private IWalkVisitor {
public:
    CParallelRun(const CountRun& run, int jobs, CStringLog& log) : m_run(run), m_log(log) {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            // As if the file and the run of a round before had been reported.
            const auto before = static_cast<std::int64_t>(i) - kParallelWindow;
            m_slots[i].mark.Store(Mark(before, kCounted));
            m_runs[i].mark.Store(Mark(before, kCounted));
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

    ~CParallelRun() override { Close(); }

    CParallelRun(const CParallelRun&) = delete;
    CParallelRun& operator=(const CParallelRun&) = delete;

    // Reports every file in walk order, as the single worker would: a stop lets in the file
    // being reported or counted and nothing after it.
    void Run() {
        // The count of files reported is told the walker a burst at a time: it reads it only
        // when it runs out of room, and a value written for every file would keep moving
        // between the two threads' caches.
        for (std::int64_t sequence = 0;; ++sequence) {
            if (!ReportFile(sequence)) break;
            if ((sequence + 1) % kRoomBatch == 0) m_reported.Store(sequence + 1);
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
        // Listed before the reporter came to it, the file's run may still wait for its counting
        // thread to be woken; not yet listed, the walker is told to hand it out at once.
        const std::int64_t listed = slot.mark.Load();
        if (listed == Mark(sequence, kListed)) {
            RunOf(slot.run).mark.Wake();
        } else if (SequenceOf(listed) != sequence) {
            m_awaited.store(sequence);
        }
        const std::int64_t mark = slot.mark.Await([&](std::int64_t value) {
            if (SequenceOf(value) != sequence) return true;  // not yet listed
            const std::int64_t state = StateOf(value);
            if (state == kCounted || state == kNone) return false;
            // Listed or being counted; a stop now lets in only a file that is being counted.
            return !(state == kListed && m_run.stop.StopRequested());
        });
        if (StateOf(mark) != kCounted) return false;
        CRunSlot& run = RunOf(slot.run);
        if (slot.countInSharedTable) CountInSharedTable(slot, run);
        m_run.sink.Progress(slot.fullPath);
        if (slot.stats) {
            ReportCountedFile(m_run.sink, m_log, run.settings.logPath, slot.suspiciousLines,
                              slot.file);
        }
        return true;
    }

    void CountInSharedTable(CFileSlot& slot, const CRunSlot& run) {
        slot.suspiciousLines.clear();
        slot.stats = CountFoundFile(slot.choice, slot.fullPath, run.open.get(), run.settings.method,
                                    slot.suspiciousLines);
        if (slot.stats) {
            FillCountedFile(slot.file, slot.fullPath, *slot.stats, m_run.request.mode, slot.choice);
        }
    }

    // Ends the walk from inside once the run has closed.
    struct CClosed {};

    // The walker thread's body.
    void Walk() {
        try {
            WalkMatchingNames(m_run.request, m_run.stop, m_run.problems, *this);
        } catch (const CClosed&) {
        } catch (...) {
            m_walkFailure = std::current_exception();  // the caller rethrows it
        }
        if (!m_bClosing.load()) {
            HandOutRun();
            // The end of the walk stands where the next file and the next run would.
            if (AwaitRoom()) {
                RunOf(m_nRuns).mark.Store(Mark(m_nRuns, kNone));
                SlotOf(m_nListed).mark.Store(Mark(m_nListed, kNone));
            }
        }
        WakeRuns();
    }

    // Called by the walk for each matching file, in walk order.
    void File(const std::shared_ptr<const CWalkedFolder>& folder,
              const std::shared_ptr<const CNativeFolder>& open, std::string_view name) override {
        if (!AwaitRoom()) throw CClosed();
        if (m_run.stop.StopRequested())
            return;  // the walk itself sees the stop before its next entry
        if (m_nRunFiles == kRunFiles) HandOutRun();
        CRunSlot& run = RunOf(m_nRuns);
        if (m_nRunFiles == 0) {
            // Until its mark says it is listed, the run is the walker's alone.
            run.first = m_nListed;
            run.folder = folder;
            run.open = open;
            m_run.settings.Read(run.settings);
        }
        // Until its mark says it is listed, the slot is the walker's alone.
        CFileSlot& slot = SlotOf(m_nListed);
        slot.run = m_nRuns;
        slot.name = name;
        ++m_nListed;
        ++m_nRunFiles;
        // The reporter waits for a file of this run: it goes out at once.
        if (m_awaited.load() < RunOf(m_nRuns).first) return;
        HandOutRun();
        WakeRuns();
    }

    void FolderListed() override { HandOutRun(); }

    // Hands out the files listed since the last run as a run of their own.
    void HandOutRun() {
        if (m_nRunFiles == 0) return;
        CRunSlot& run = RunOf(m_nRuns);
        run.count = m_nRunFiles;
        for (std::int64_t i = run.first; i < m_nListed; ++i) {
            SlotOf(i).mark.StoreQuietly(Mark(i, kListed));
        }
        run.mark.StoreQuietly(Mark(m_nRuns, kListed));
        m_nRunFiles = 0;
        m_nListedRuns.store(++m_nRuns);
        if (m_nListed - m_nWokenAt >= kWakeBatch) WakeRuns();
        LetGoOfReported();
    }

    // Lets go of the folders of the runs reported since the last time. The walker does it, not
    // the reporter: so the memory of the folders goes back to the walker's own heap, without a
    // lock that each thread would take in turn with every folder, and each handle is closed in
    // the table it was opened in.
    void LetGoOfReported() {
        const std::int64_t reported = m_reported.Load();
        if (m_bClosing.load()) return;  // the run closes, and lets go of them once all are done
        while (m_nLetGo < m_nRuns) {
            CRunSlot& run = RunOf(m_nLetGo);
            if (run.first + run.count > reported) break;
            run.open.reset();
            run.folder.reset();
            ++m_nLetGo;
        }
    }

    // Wakes the first counting thread that sleeps on a run listed since the last time; each
    // thread woken wakes the next (see WakeNext). One that still sleeps on a run of the burst
    // before, its chain held up by a woken thread that has not run yet (more threads than free
    // processors), is woken now.
    void WakeRuns() {
        m_nWokenAt = m_nListed;
        for (std::int64_t index = m_nBurst; index < m_nWokenRuns; ++index) RunOf(index).mark.Wake();
        m_nBurst = m_nWokenRuns;
        for (; m_nWokenRuns < m_nRuns; ++m_nWokenRuns) {
            if (RunOf(m_nWokenRuns).mark.Wake()) break;
        }
        m_nWokenRuns = m_nRuns;
    }

    // Waits until the slot of the next file to list is free, its file of a round before
    // reported; false once the run closes. A run's slot is free by then too: every run holds a
    // file.
    bool AwaitRoom() {
        if (m_nListed - m_nReportedSeen < kParallelWindow) return true;
        m_nReportedSeen = m_reported.Load();
        if (m_nListed - m_nReportedSeen < kParallelWindow) return true;
        // Full: sleep until a burst of room is free, which the reporter wakes the walker for.
        HandOutRun();
        WakeRuns();  // the reporter may be waiting for one of them
        m_nReportedSeen = m_reported.Await([&](std::int64_t reported) {
            return !m_bClosing.load() && m_nListed - reported > kParallelWindow - kRoomBatch;
        });
        return !m_bClosing.load();
    }

    // The body of each counting thread. A failure (no memory for a file's lines, say) ends the
    // run: the file is given up, so that the reporter stops there, and the caller hears why.
    // Where it can, the thread opens its files in a table of its own, so that the counting threads
    // do not wait for each other's opening and closing of files.
    void CountFiles() {
        std::int64_t sequence = -1;
        try {
            // With a table of its own the thread opens its folders again in it.
            const bool ownTable = TakeOwnFileTable();
            CHeldFolders folders(ownTable, m_run.request.followLinks);
            CountSettings settings;
            while (CountFilesOf(m_nNextRun.fetch_add(1), ownTable, folders, settings, sequence)) {
            }
        } catch (...) {
            {
                std::lock_guard lock(m_failureMutex);
                if (!m_countFailure) m_countFailure = std::current_exception();
            }
            // Whether it failed on the file or before it.
            if (sequence >= 0 && !Advance(SlotOf(sequence), sequence, kCounting, kNone))
                Advance(SlotOf(sequence), sequence, kListed, kNone);
        }
    }

    // Counts the files of run number index once it is listed; false when there is none to
    // count, nor any after it: the walk has ended, a stop came, or the run closes.
    bool CountFilesOf(std::int64_t index, bool ownTable, CHeldFolders& folders,
                      CountSettings& settings, std::int64_t& sequence) {
        CRunSlot& run = RunOf(index);
        const std::int64_t mark =
            run.mark.Await([&](std::int64_t value) { return SequenceOf(value) < index; });
        // The walk ended before this run, or the run closes.
        if (mark != Mark(index, kListed)) return false;
        WakeNext(index);
        // The run is the reporter's again once its last file is counted: what is needed of it
        // is taken first.
        const std::int64_t first = run.first;
        const std::int64_t end = first + run.count;
        sequence = first;
        folders.Enter(*run.folder);
        settings.method = run.settings.method;
        // Without a table of its own, the thread opens files in the walk's handle of the
        // folder; with one, in its own, and where it has none the reporter counts them.
        const CNativeFolder* open = ownTable ? folders.Handle() : run.open.get();
        const bool reached = !ownTable || open;
        for (sequence = first; sequence < end; ++sequence) {
            if (!CountFile(sequence, folders.Prefix(), open, reached, settings)) return false;
        }
        sequence = -1;
        return true;
    }

    // Wakes the first counting thread that sleeps on a listed run after index.
    void WakeNext(std::int64_t index) {
        const std::int64_t end = std::min(m_nListedRuns.load(), m_nNextRun.load());
        for (std::int64_t next = index + 1; next < end; ++next) {
            if (RunOf(next).mark.Wake()) return;
        }
    }

    // Counts the file of sequence, in folder (by its full path where there is none); false
    // when a stop came before it was started, or the run closes.
    bool CountFile(std::int64_t sequence, const std::string& prefix, const CNativeFolder* folder,
                   bool reached, const CountSettings& settings) {
        CFileSlot& slot = SlotOf(sequence);
        if (m_run.stop.StopRequested()) {
            // A stop came before the file was started: it is not counted, nor any after it.
            Advance(slot, sequence, kListed, kNone);
            return false;
        }
        if (!Advance(slot, sequence, kListed, kCounting)) return false;
        slot.fullPath.assign(prefix).append(slot.name);
        slot.choice = ChooseCounting(slot.name, m_run.request.extensions, m_run.request.mode);
        slot.countInSharedTable = !reached;
        if (reached) {
            slot.suspiciousLines.clear();
            slot.stats = CountFoundFile(slot.choice, slot.fullPath, folder, settings.method,
                                        slot.suspiciousLines);
            if (slot.stats) {
                FillCountedFile(slot.file, slot.fullPath, *slot.stats, m_run.request.mode,
                                slot.choice);
            }
        }
        return Advance(slot, sequence, kCounting, kCounted);
    }

    // A counting thread moves its file from one state to the next, unless the run has closed
    // meanwhile: the mark of a closed run must stay, so that every thread waiting on it goes.
    static bool Advance(CFileSlot& slot, std::int64_t sequence, State from, State to) {
        return slot.mark.Exchange(Mark(sequence, from), Mark(sequence, to));
    }

    // Ends the run: every thread that waits goes, and all are joined.
    void Close() {
        if (m_bClosed) return;
        m_bClosed = true;
        m_bClosing.store(true);
        m_reported.Store(std::numeric_limits<std::int64_t>::max() / 2);
        m_walker.Join();
        for (CRunSlot& run : m_runs) run.mark.Store(kClosedMark);
        for (CFileSlot& slot : m_slots) slot.mark.Store(kClosedMark);
        for (CRunThread& thread : m_threads) thread.Join();
        m_threads.clear();
        // The folders still held are let go of here, in the table they are open in.
        for (CRunSlot& run : m_runs) {
            run.open.reset();
            run.folder.reset();
        }
    }

    CFileSlot& SlotOf(std::int64_t sequence) {
        return m_slots[static_cast<std::size_t>(sequence % kParallelWindow)];
    }
    CRunSlot& RunOf(std::int64_t index) {
        return m_runs[static_cast<std::size_t>(index % kParallelWindow)];
    }

    const CountRun& m_run;
    CStringLog& m_log;
    std::array<CFileSlot, kParallelWindow> m_slots;
    std::array<CRunSlot, kParallelWindow> m_runs;  // as many: a run holds a file at least
    // The walker's own.
    std::int64_t m_nListed = 0;                  // files listed
    std::int64_t m_nRuns = 0;                    // runs handed out
    std::int64_t m_nRunFiles = 0;                // files of the run being listed
    std::int64_t m_nWokenAt = 0;                 // files listed when it last woke a counting thread
    std::int64_t m_nWokenRuns = 0;               // runs handed out then
    std::atomic<std::int64_t> m_nListedRuns{0};  // runs handed out, for the counting threads
    std::atomic<std::int64_t> m_nNextRun{0};     // the next run for a counting thread to take
    std::int64_t m_nBurst = 0;                   // the first run of the last burst woken
    std::int64_t m_nLetGo = 0;                   // runs whose folders it has let go of
    std::int64_t m_nReportedSeen = 0;            // files reported when the walker last looked
    CWaitableValue m_reported;                   // files given to the sink, a burst at a time
    std::atomic<std::int64_t> m_awaited{-1};     // the file the reporter waits to be listed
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
        auto parallel = std::make_unique<CParallelRun>(run, std::min(jobs, kParallelWindow), log);
        if (!parallel->IsRunning()) return CountWorker(run);
        parallel->Run();
    }
    FinishRun(run, log);
}
