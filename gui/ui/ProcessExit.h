// Ending the process at once, for a quit that cannot wait for a worker any longer. The request
// goes through a replaceable handler so that tests see it without the test program ending.
#pragma once

#include "gui/ui/Hook.h"

// Called in place of the real exit.
CHook<void(int nExitCode)>& ProcessExitHook();

// Flushes the standard streams and ends the process with nExitCode, without destructors: a
// thread that is still running keeps using the objects they would destroy.
void ExitProcessNow(int nExitCode);
