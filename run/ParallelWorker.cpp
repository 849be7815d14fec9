#include "run/ParallelWorker.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/CountFile.h"
#include "run/CountWorker.h"
#include "run/FolderWalk.h"

namespace {

// A sleeping counting thread is woken once this many files wait for one, not for each file: a
// wake-up costs the walk more than a small file costs to count. Whenever the reporter has to
// wait, every file held back is handed out at once.
constexpr std::int64_t kWakeBatch = 8;

// One file on its way from the walk through a counting thread to the host. Slots are reused
// round the ring, so their strings and vectors keep their capacity from file to file.
struct CFileSlot {
    std::string fullPath;
    std::shared_ptr<const CNativeFolder> folder;  // kept open until the file is counted
    FileKind kind = 0;
    CountSettings settings;
    std::optional<FileStats> stats;  // none: no longer a regular file since it was listed
    FileRow row;  // built by the counting thread, so the reporter only hands it on
    std::vector<std::int64_t> suspiciousLines;
    bool done = false;
};

class CParallelRun {
public:
    CParallelRun(ICountHost& host, int jobs) : m_host(host), m_idle(host.IdleFlag()) {
        m_threads.reserve(static_cast<std::size_t>(jobs));
        try {
            for (int i = 0; i < jobs; ++i) m_threads.emplace_back([this] { CountFiles(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked for still count; with none the caller counts alone.
        }
    }

    bool HasThreads() const { return !m_threads.empty(); }

    ~CParallelRun() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bClosing = true;
        }
        m_workReady.notify_all();
        for (std::thread& thread : m_threads) thread.join();
    }

    CParallelRun(const CParallelRun&) = delete;
    CParallelRun& operator=(const CParallelRun&) = delete;

    void Run() {
        WalkMatchingFiles(m_host, [this](const std::string& fullPath,
                                         const std::shared_ptr<const CNativeFolder>& folder) {
            OnFile(fullPath, folder);
        });
        while (!m_bStopped && m_nReported < m_nProduced) ReportNext(/*wait=*/true);
    }

private:
    // Called by the walk for each matching file, in walk order.
    void OnFile(const std::string& fullPath, const std::shared_ptr<const CNativeFolder>& folder) {
        // Report whatever is ready, and make room when the window is full.
        while (!m_bStopped && m_nReported < m_nProduced && ReportNext(/*wait=*/false)) {
        }
        while (!m_bStopped && m_nProduced - m_nReported == kParallelWindow) ReportNext(true);
        if (m_bStopped) return;  // the walk sees the flag before its next entry

        // Only the walk and the reporter (this thread) touch a slot that is not yet handed out.
        CFileSlot& slot = SlotOf(m_nProduced);
        slot.fullPath = fullPath;
        slot.folder = folder;
        slot.kind = GetFileKind(fullPath, m_host.Extensions());
        if (slot.kind == kKindUnknown) slot.kind = kKindPlain;
        slot.settings = m_host.Settings();
        slot.done = false;
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_nProduced;
            wake = m_nSleeping > 0 && m_nProduced - m_nTaken >= kWakeBatch;
        }
        if (wake) m_workReady.notify_one();
    }

    // Reports the oldest file not yet reported once it is counted; without wait, returns false
    // at once when it is not counted yet. Returns false too once a stop is seen: as in the single
    // worker, the file being counted when the stop comes is still let in and nothing after it.
    // That is the file being reported or waited for, or else the oldest one if a counting thread
    // has started on it.
    bool ReportNext(bool wait) {
        if (m_idle.load() != 0) {
            m_bStopped = true;
            if (!OldestIsStarted()) return false;
            wait = true;
        }
        CFileSlot& slot = SlotOf(m_nReported);
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (wait) {
                if (!slot.done && m_nSleeping > 0 && m_nTaken < m_nProduced) {
                    // The files held back for a batch are needed now.
                    lock.unlock();
                    m_workReady.notify_all();
                    lock.lock();
                }
                m_slotDone.wait(lock, [&] { return slot.done; });
            } else if (!slot.done) {
                return false;
            }
        }
        m_host.ShowProgress(slot.fullPath);
        if (slot.stats) {
            ReportCountedFile(m_host, slot.settings.logPath, slot.suspiciousLines,
                              std::move(slot.row), *slot.stats);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_nReported;
        }
        if (m_idle.load() != 0) m_bStopped = true;
        return !m_bStopped;
    }

    bool OldestIsStarted() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nTaken > m_nReported;
    }

    // The body of each counting thread.
    void CountFiles() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (!m_bClosing && m_nTaken == m_nProduced) {
                ++m_nSleeping;
                m_workReady.wait(lock, [&] { return m_bClosing || m_nTaken < m_nProduced; });
                --m_nSleeping;
            }
            if (m_bClosing) return;
            const std::int64_t sequence = m_nTaken++;
            CFileSlot& slot = SlotOf(sequence);
            lock.unlock();
            slot.suspiciousLines.clear();
            slot.stats = CountFoundFile(slot.kind, slot.fullPath, slot.folder.get(),
                                        slot.settings.method, slot.suspiciousLines);
            slot.folder.reset();
            if (slot.stats) slot.row = MakeFileRow(slot.fullPath, *slot.stats);
            lock.lock();
            slot.done = true;
            if (sequence == m_nReported) m_slotDone.notify_one();
        }
    }

    CFileSlot& SlotOf(std::int64_t sequence) {
        return m_slots[static_cast<std::size_t>(sequence % kParallelWindow)];
    }

    ICountHost& m_host;
    std::atomic<std::int32_t>& m_idle;
    std::array<CFileSlot, kParallelWindow> m_slots;

    std::mutex m_mutex;
    std::condition_variable m_workReady;  // a file to count was produced, or the run closes
    std::condition_variable m_slotDone;   // the file to report next is counted
    std::int64_t m_nProduced = 0;         // files handed to the counting threads
    std::int64_t m_nTaken = 0;            // files a counting thread has started on
    std::int64_t m_nReported = 0;         // files the host has been given
    int m_nSleeping = 0;                  // counting threads waiting for a file
    bool m_bClosing = false;
    bool m_bStopped = false;  // the reporter saw a stop request; only the calling thread uses it

    std::vector<std::thread> m_threads;
};

}  // namespace

void CountWorkerParallel(ICountHost& host, int jobs) {
    if (jobs <= 1) return CountWorker(host);
    {
        CParallelRun run(host, std::min(jobs, kParallelWindow));
        if (!run.HasThreads()) return CountWorker(host);
        run.Run();
    }
    FinishRun(host);
}

int DefaultJobCount() { return static_cast<int>(std::thread::hardware_concurrency()); }
