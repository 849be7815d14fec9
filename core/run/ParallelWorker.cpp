#include "core/run/ParallelWorker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/engine/CountFile.h"
#include "core/run/CountWorker.h"
#include "core/run/FolderWalk.h"

namespace {

// A value that threads wait on until it says what they wait for. Reading and changing it cost
// an atomic access; its lock is taken only while a thread sleeps on it, to wake that thread.
// (std::atomic::wait would do, but the C++ library of MinGW's GCC 12 can lose a wake-up.)
class CWaitableValue {
public:
    std::int64_t Load() const { return m_value.load(); }

    void Store(std::int64_t value) {
        m_value.store(value);
        Wake();
    }
    // Changes the value but leaves its waiters to a Wake() to come.
    void StoreQuietly(std::int64_t value) { m_value.store(value); }

    // Changes the value from expected to value and wakes its waiters, unless it is no longer
    // expected.
    bool Exchange(std::int64_t expected, std::int64_t value) {
        if (!m_value.compare_exchange_strong(expected, value)) return false;
        Wake();
        return true;
    }

    // Waits while stillWaiting(value) holds; returns the value that ended the wait.
    template <class Predicate>
    std::int64_t Await(Predicate stillWaiting) {
        std::int64_t value = m_value.load();
        if (!stillWaiting(value)) return value;
        std::unique_lock<std::mutex> lock(m_mutex);
        // A change made once the count is up finds a sleeper, and takes the lock to wake it:
        // none is missed, since the count and the value are both sequentially consistent.
        ++m_nSleepers;
        while (stillWaiting(value = m_value.load())) m_changed.wait(lock);
        --m_nSleepers;
        return value;
    }

    // Wakes the threads that sleep on the value, if any.
    void Wake() {
        if (m_nSleepers.load() == 0) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changed.notify_all();
    }

private:
    std::atomic<std::int64_t> m_value{0};
    std::atomic<int> m_nSleepers{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// One file on its way from the walk through a counting thread to the host. Slots are reused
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
    FileKind kind = 0;
    CountSettings settings;
    std::optional<FileStats> stats;  // none: no longer a regular file since it was listed
    FileRow row;  // built by the counting thread, so the reporter only hands it on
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
// counting threads, each taking the next file; and the calling thread, which gives the host
// every counted file in walk order. The walk goes as fast as one thread lists folders, and the
// calling thread does nothing but report, so neither holds up the counting.
class CParallelRun {
public:
    CParallelRun(ICountHost& host, int jobs) : m_host(host), m_idle(host.IdleFlag()) {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            // As if the file of a round before had been reported.
            m_slots[i].mark.Store(CFileSlot::Mark(static_cast<std::int64_t>(i) - kParallelWindow,
                                                  CFileSlot::kCounted));
        }
        // The walk starts first, so that it reads its first inputs as soon as the run starts.
        try {
            m_walker = std::thread([this] { Walk(); });
            m_threads.reserve(static_cast<std::size_t>(jobs));
            for (int i = 0; i < jobs; ++i) m_threads.emplace_back([this] { CountFiles(); });
        } catch (const std::system_error&) {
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
            if (m_idle.load() != 0) break;
        }
        Close();
        if (m_walkFailure) std::rethrow_exception(m_walkFailure);
    }

private:
    // Gives the host the file of sequence once it is counted. False when there is none: the walk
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
            return !(state == CFileSlot::kListed && m_idle.load() != 0);
        });
        if (CFileSlot::StateOf(mark) != CFileSlot::kCounted) return false;
        m_host.ShowProgress(slot.fullPath);
        if (slot.stats) {
            ReportCountedFile(m_host, slot.settings.logPath, slot.suspiciousLines,
                              std::move(slot.row), *slot.stats);
        }
        return true;
    }

    // Ends the walk from inside once the run has closed.
    struct CClosed {};

    // The walker thread's body.
    void Walk() {
        try {
            WalkMatchingFiles(m_host, [this](const std::string& fullPath,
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
        if (m_idle.load() != 0) return;  // the walk itself sees the stop before its next entry
        // Until its mark says it is listed, the slot is the walker's alone.
        CFileSlot& slot = SlotOf(m_nListed);
        slot.fullPath = fullPath;
        slot.folder = folder;
        slot.kind = GetFileKind(fullPath, m_host.Extensions());
        m_host.ReadSettings(slot.settings);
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

    // The body of each counting thread.
    void CountFiles() {
        while (CountFile(m_nNext.fetch_add(1))) {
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
        if (m_idle.load() != 0) {
            // A stop came before the file was started: it is not counted, nor any after it.
            Advance(slot, sequence, CFileSlot::kListed, CFileSlot::kNone);
            return false;
        }
        if (!Advance(slot, sequence, CFileSlot::kListed, CFileSlot::kCounting)) return false;
        slot.suspiciousLines.clear();
        slot.stats = CountFoundFile(slot.kind, slot.fullPath, slot.folder.get(),
                                    slot.settings.method, slot.suspiciousLines);
        slot.folder.reset();
        if (slot.stats) FillFileRow(slot.row, slot.fullPath, *slot.stats);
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
        if (m_walker.joinable()) m_walker.join();
        for (CFileSlot& slot : m_slots) slot.mark.Store(kClosedMark);
        for (std::thread& thread : m_threads) thread.join();
        m_threads.clear();
    }

    CFileSlot& SlotOf(std::int64_t sequence) {
        return m_slots[static_cast<std::size_t>(sequence % kParallelWindow)];
    }

    ICountHost& m_host;
    std::atomic<std::int32_t>& m_idle;
    std::array<CFileSlot, kParallelWindow> m_slots;
    std::int64_t m_nListed = 0;            // the walker's own count of files listed
    std::int64_t m_nWoken = 0;             // files whose counting threads have been woken
    std::atomic<std::int64_t> m_nNext{0};  // the next file for a counting thread to take
    CWaitableValue m_reported;             // files given to the host
    std::atomic<bool> m_bClosing{false};
    bool m_bClosed = false;
    std::exception_ptr m_walkFailure;
    std::vector<std::thread> m_threads;
    std::thread m_walker;
};

// The run of CountWorkerReadingAhead: the walk on a thread of its own, which also opens each
// file and reads its first window into a slot of a small ring; the calling thread counts the
// files in walk order from there and reports them. The two threads wake each other only once
// every kAheadBurst files, as a wake-up costs more than reading a small file.
class CReadAheadRun {
public:
    explicit CReadAheadRun(ICountHost& host) : m_host(host), m_idle(host.IdleFlag()) {
        try {
            m_walker = std::thread([this] { Walk(); });
        } catch (const std::system_error&) {
            // Without a thread of its own the caller counts alone.
        }
    }
    ~CReadAheadRun() { Close(); }
    CReadAheadRun(const CReadAheadRun&) = delete;
    CReadAheadRun& operator=(const CReadAheadRun&) = delete;

    bool IsRunning() const { return m_walker.joinable(); }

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
            if (m_idle.load() != 0) break;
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
        FileKind kind = 0;
        CountSettings settings;
        OpenResult opened = OpenResult::kNotAFile;
        CTextReader reader;
        std::vector<std::int64_t> suspiciousLines;
        FileRow row;
    };

    struct CClosed {};

    void CountAndReport(CSlot& slot) {
        m_host.ShowProgress(slot.fullPath);
        // Here rather than on the walking thread, which sets the pace, and so at the moment
        // CountWorker reads them.
        slot.kind = GetFileKind(slot.fullPath, m_host.Extensions());
        m_host.ReadSettings(slot.settings);
        slot.suspiciousLines.clear();
        const std::optional<FileStats> stats = CountOpenedFile(
            slot.opened, slot.kind, slot.reader, slot.settings.method, slot.suspiciousLines);
        if (!stats) return;  // no longer a regular file since it was listed
        FillFileRow(slot.row, slot.fullPath, *stats);
        ReportCountedFile(m_host, slot.settings.logPath, slot.suspiciousLines, std::move(slot.row),
                          *stats);
    }

    // The walker thread's body. The listed count is published as count * 2, plus 1 once the
    // walk has ended.
    void Walk() {
        try {
            WalkMatchingFiles(m_host, [this](const std::string& fullPath,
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
        if (m_idle.load() != 0) return;  // the walk itself sees the stop before its next entry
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
        if (m_walker.joinable()) m_walker.join();
    }

    ICountHost& m_host;
    std::atomic<std::int32_t>& m_idle;
    std::array<CSlot, kAheadSlots> m_slots;
    std::int64_t m_nListed = 0;  // the walker's own count of files listed
    CWaitableValue m_listed;     // files listed, * 2, + 1 once the walk has ended
    CWaitableValue m_consumed;   // files counted and reported
    std::atomic<bool> m_bClosing{false};
    bool m_bClosed = false;
    std::exception_ptr m_walkFailure;
    std::thread m_walker;
};

}  // namespace

void CountWorkerParallel(ICountHost& host, int jobs) {
    if (jobs <= 1) return CountWorker(host);
    {
        CParallelRun run(host, std::min(jobs, kParallelWindow));
        if (!run.IsRunning()) return CountWorker(host);
        run.Run();
    }
    FinishRun(host);
}

void CountWorkerReadingAhead(ICountHost& host) {
    {
        CReadAheadRun run(host);
        if (!run.IsRunning()) return CountWorker(host);
        run.Run();
    }
    FinishRun(host);
}

int DefaultJobCount() { return static_cast<int>(std::thread::hardware_concurrency()); }
