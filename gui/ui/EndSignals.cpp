/*
 * Routes SIGTERM and SIGHUP through one handler that calls RemoveUnfinished before the process
 * dies.
 */
#include "gui/ui/EndSignals.h"

#include <csignal>

#include "core/fs/ReplacingFile.h"

namespace {

#if !defined(_WIN32)
extern "C" void EndAtOnce(int signal) {
    CReplacingFile::RemoveUnfinished();
    std::signal(signal, SIG_DFL);
    // The signal stays blocked while its handler runs, so the default action strikes on return.
    std::raise(signal);
}
#endif

}  // namespace

void InstallEndSignalHandlers() {
#if !defined(_WIN32)
    struct sigaction action {};
    action.sa_handler = EndAtOnce;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
#endif
}
