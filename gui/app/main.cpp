#include "core/fs/OpenFileLimit.h"
#include "gui/app/LineCountApp.h"
#include "gui/ui/EndSignals.h"
#include "gui/app/StartArguments.h"

#include <cstdio>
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
    // Qt has taken its own options off the list by now.
    const StartArguments start = ParseStartArguments(app.arguments().mid(1));
    switch (start.action) {
        case StartArguments::kHelp:
            std::fputs(StartUsageText().toLocal8Bit().constData(), stdout);
            return 0;
        case StartArguments::kVersion:
            std::printf("tallix %s\n", TALLIX_VERSION);
            return 0;
        case StartArguments::kError:
            std::fprintf(stderr, "tallix: %s\nTry 'tallix --help' for more information.\n",
                         start.error.toLocal8Bit().constData());
            return 2;
        case StartArguments::kOpen:
            break;
    }
    app.InitInstance(start.path);
    return 0;
}
