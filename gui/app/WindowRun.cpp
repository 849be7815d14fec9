#include "gui/app/WindowRun.h"

#include "core/run/ParallelWorker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace {

// Applying the worker's queue this often keeps the window lively without repainting per file.
constexpr int kApplyIntervalMs = 30;
// A file takes two operations, its progress text and its steps after the count. A full queue is
// then about 2,000 files, which the window applies in some 25 ms: the worker waits for the window
// now and then, and no batch holds up the event loop much longer than the timer's interval (with
// 16,384 a batch took up to 75 ms once the counting had become fast enough to fill it).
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

CHook<void(ICountHost& host)>& CWindowRun::BodyHook() {
    static CHook<void(ICountHost & host)> hook;
    return hook;
}

void CWindowRun::Start(Inputs inputs) {
    if (IsRunning()) return;
    m_inputs = std::move(inputs);
    m_gathered = HostOperation{};
    m_bWorkerReturned.store(false);
    m_stop.Clear();
    m_applyTimer.start();
    Body body = BodyHook().Get();
    if (!body) body = [](ICountHost& host) { return CountWorkerParallel(host, DefaultJobCount()); };
    m_worker = std::thread([this, body = std::move(body)] {
        body(*this);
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
    std::deque<HostOperation> operations = m_queue.TakeAll();
    if (operations.empty()) return;
    const bool bLast = operations.back().kind == HostOperation::kFinish;
    m_apply(operations);
    if (bLast) {
        m_applyTimer.stop();
        // The worker returns right after queueing its finishing operation.
        m_worker.join();
    }
}

CountSettings CWindowRun::Settings() const {
    std::lock_guard lock(m_settingsMutex);
    return m_settings;
}

void CWindowRun::ReadSettings(CountSettings& settings) const {
    std::lock_guard lock(m_settingsMutex);
    settings.method = m_settings.method;
    settings.logPath = m_settings.logPath;
}

void CWindowRun::ChangeSettings(CountSettings settings) {
    std::lock_guard lock(m_settingsMutex);
    m_settings = std::move(settings);
}

// The worker's side: every operation goes into the queue, in the order the worker gives them;
// a file's steps after its count are gathered into one.

HostOperation& CWindowRun::GatherStep(HostOperation::Step step) {
    if (m_gathered.nSteps >= step) PushGathered();
    m_gathered.kind = HostOperation::kCountedFile;
    m_gathered.nSteps |= step;
    return m_gathered;
}

void CWindowRun::PushGathered() {
    if (m_gathered.nSteps == 0) return;
    m_queue.Push(std::move(m_gathered));
    m_gathered = HostOperation{};
}

void CWindowRun::ShowProgress(const std::string& fullPath) {
    PushGathered();
    HostOperation operation;
    operation.fullPath = fullPath;
    m_queue.Push(std::move(operation));
}

void CWindowRun::ReserveRows() { GatherStep(HostOperation::kReserveRows); }

void CWindowRun::AddRow(FileRow&& row) { GatherStep(HostOperation::kAddRow).row = std::move(row); }

void CWindowRun::RedrawRow() { GatherStep(HostOperation::kRedrawRow); }

void CWindowRun::AddToTotals(const FileStats& stats) {
    GatherStep(HostOperation::kAddToTotals).stats = stats;
    PushGathered();  // the last of a file's steps
}

void CWindowRun::Finish(bool stoppedByUser) {
    PushGathered();
    m_queue.WaitUntilEmpty();
    HostOperation operation;
    operation.kind = HostOperation::kFinish;
    operation.bStoppedByUser = stoppedByUser;
    m_queue.Push(std::move(operation));
}
