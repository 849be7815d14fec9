/*
 * Ends the process, or returns to the caller after running the hook if one is set.
 */
#include "gui/ui/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

CHook<void(int nExitCode)>& ProcessExitHook() {
    static CHook<void(int nExitCode)> hook;
    return hook;
}

void ExitProcessNow(int nExitCode) {
    if (const auto& hook = ProcessExitHook()) {
        hook(nExitCode);
        return;
    }
    // _Exit need not flush buffered output, so it is done here.
    std::fflush(nullptr);
    std::_Exit(nExitCode);
}
