/*
 * Ends the process at once, unless a handler is installed: then ExitProcessNow returns to its
 * caller.
 */
#include "platform/ui/ProcessExit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

ProcessExitHandler& CurrentHandler() {
    static ProcessExitHandler handler;
    return handler;
}

}  // namespace

ProcessExitHandler SetProcessExitHandler(ProcessExitHandler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}

void ExitProcessNow(int nExitCode) {
    if (const ProcessExitHandler& handler = CurrentHandler()) {
        handler(nExitCode);
        return;
    }
    // _Exit runs no destructors or atexit functions and may leave buffered output unwritten, so
    // the streams are flushed first.
    std::fflush(nullptr);
    std::_Exit(nExitCode);
}
