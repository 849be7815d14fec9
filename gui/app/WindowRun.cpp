#include "gui/app/WindowRun.h"

#include "core/run/ParallelWorker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace {

// Applying the worker's queue this often keeps the window lively without repainting per file.
constexpr int kApplyIntervalMs = 30;
// A file takes two events, its progress text and its count. A full queue is then about 2,000
// files, which the window applies in a few tens of milliseconds: the worker waits for the window
// now and then, and no batch holds up the event loop much longer than the timer's interval.
constexpr std::size_t kQueueCapacity = 4096;

}  // namespace

CWindowRun::CWindowRun(ApplyBatch apply)
    : m_apply(std::move(apply)), m_queue(kQueueCapacity, [this] {
          QMetaObject::invokeMethod(
              this, [this] { ApplyPending(); }, Qt::QueuedConnection);
      }) {
    m_applyTimer.setInterval(kApplyIntervalMs);
    connect(&m_applyTimer, &QTimer::timeout, this, &CWindowRun::ApplyPending);
}

CWindowRun::~CWindowRun() {
    if (!m_worker.joinable()) return;
    m_stop.RequestStop();
    // The worker may wait for room in the queue or for the queue to drain: empty it until the
    // worker has returned.
    while (!m_bWorkerReturned.load()) {
        m_queue.TakeAll();
        QThread::msleep(1);
    }
    m_worker.join();
}

CHook<void(const CountRun& run)>& CWindowRun::BodyHook() {
    static CHook<void(const CountRun& run)> hook;
    return hook;
}

void CWindowRun::Start(RunRequest request) {
    if (IsRunning()) return;
    m_request = std::move(request);
    m_bWorkerReturned.store(false);
    m_stop.Clear();
    m_problems.Clear();
    m_applyTimer.start();
    std::function<void(const CountRun&)> body = BodyHook().Get();
    if (!body) body = [](const CountRun& run) { CountWorkerParallel(run, DefaultJobCount()); };
    m_worker = std::thread([this, body = std::move(body)] {
        std::string failure;
        try {
            body(CountRun{m_request, m_settings, m_stop, *this, m_problems});
        } catch (const std::bad_alloc&) {
            failure = "out of memory";
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // A run that could not go on still ends as a run does, with what it counted shown.
        if (!failure.empty()) Finished(true, failure);
        m_bWorkerReturned.store(true);
    });
}

bool CWindowRun::StopAndWait(std::chrono::milliseconds timeout) {
    m_stop.RequestStop();
    const QDeadlineTimer deadline = timeout == std::chrono::milliseconds::max()
                                        ? QDeadlineTimer(QDeadlineTimer::Forever)
                                        : QDeadlineTimer(timeout);
    while (IsRunning()) {
        ApplyPending();
        if (!IsRunning()) break;
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void CWindowRun::ApplyPending() {
    std::deque<RunEvent> events = m_queue.TakeAll();
    if (events.empty()) return;
    const bool bLast = events.back().kind == RunEvent::kFinished;
    m_apply(events);
    if (bLast) {
        m_applyTimer.stop();
        // The worker returns right after queueing its last event.
        m_worker.join();
    }
}

// The worker's side: every call goes into the queue, in the order the worker makes them.

void CWindowRun::Progress(const std::string& fullPath) {
    RunEvent event;
    event.progressPath = fullPath;
    m_queue.Push(std::move(event));
}

void CWindowRun::Counted(const CountedFile& file) {
    RunEvent event;
    event.kind = RunEvent::kCounted;
    event.file = file;
    m_queue.Push(std::move(event));
}

void CWindowRun::Finished(bool stopped) { Finished(stopped, std::string()); }

void CWindowRun::Finished(bool stopped, std::string failure) {
    m_queue.WaitUntilEmpty();
    RunEvent event;
    event.kind = RunEvent::kFinished;
    event.bStopped = stopped;
    event.failure = std::move(failure);
    event.problems = m_problems.All();
    m_queue.Push(std::move(event));
}
