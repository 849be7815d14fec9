#include "core/fs/OpenFileLimit.h"
#include "gui/app/LineCountApp.h"
#include "gui/ui/EndSignals.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // One allocator arena per counting thread would take 64 MiB of address space each.
    mallopt(M_ARENA_MAX, 2);
#endif
    RaiseOpenFileLimit();
    InstallEndSignalHandlers();
    CLineCountApp app(argc, argv);
    app.InitInstance();
    return 0;
}
