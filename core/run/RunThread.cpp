/*
 * Runs a callable on a thread of its own, through pthreads where the platform has them and
 * std::thread elsewhere. The heap-held state exists exactly while there is a thread to join: the
 * constructor makes it, and Join waits for the thread and then drops it. The destructor and move
 * assignment both go through Join.
 */
#include "core/run/RunThread.h"

#include <system_error>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#define TALLIX_POSIX_THREAD 1
#else
#include <thread>
#endif

namespace {

#ifdef TALLIX_POSIX_THREAD
// Room for the deepest call of the walk and the classifiers many times over, also with the
// larger frames of a sanitizer build.
constexpr std::size_t kStackBytes = 1024 * 1024;
#endif

}  // namespace

struct CRunThread::CState {
    std::function<void()> body;
#ifdef TALLIX_POSIX_THREAD
    pthread_t thread{};
#else
    std::thread thread;
#endif
};

#ifdef TALLIX_POSIX_THREAD
namespace {
extern "C" void* RunThreadBody(void* state) {
    auto* running = static_cast<std::function<void()>*>(state);
    (*running)();
    return nullptr;
}
}  // namespace
#endif

CRunThread::CRunThread(std::function<void()> body) : m_state(std::make_unique<CState>()) {
    m_state->body = std::move(body);
#ifdef TALLIX_POSIX_THREAD
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error == 0) {
        pthread_attr_setstacksize(&attributes, kStackBytes);
        // The thread reads body inside the heap-held state, whose address stays the same when the
        // CRunThread is moved; Join frees it only after the thread has ended.
        error = pthread_create(&m_state->thread, &attributes, RunThreadBody, &m_state->body);
        pthread_attr_destroy(&attributes);
    }
    // pthread calls return their error number instead of setting errno.
    if (error != 0) {
        m_state.reset();
        throw std::system_error(error, std::generic_category(), "cannot start a thread");
    }
#else
    m_state->thread = std::thread(m_state->body);
#endif
}

CRunThread::CRunThread() = default;

CRunThread::CRunThread(CRunThread&& other) noexcept = default;

CRunThread& CRunThread::operator=(CRunThread&& other) noexcept {
    if (this != &other) {
        // Waits for the thread held so far, so an assignment can block.
        Join();
        m_state = std::move(other.m_state);
    }
    return *this;
}

CRunThread::~CRunThread() { Join(); }

void CRunThread::Join() {
    if (!m_state) return;
#ifdef TALLIX_POSIX_THREAD
    pthread_join(m_state->thread, nullptr);
#else
    m_state->thread.join();
#endif
    m_state.reset();
}
