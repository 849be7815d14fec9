#include "core/fs/OwnFileTable.h"

#ifdef __linux__
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

#if defined(__SANITIZE_THREAD__)
#define TALLIX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TALLIX_THREAD_SANITIZER 1
#endif
#endif

bool OwnFileTablesAllowed() {
#if defined(__linux__) && !defined(TALLIX_THREAD_SANITIZER)
    return true;
#else
    return false;
#endif
}

#ifdef __linux__

namespace {

// close_range(2) from Linux 5.9; older kernels say ENOSYS.
constexpr unsigned kCloseRangeUnshare = 1U << 1;

bool CloseRange(unsigned first, unsigned flags) {
#ifdef SYS_close_range
    return syscall(SYS_close_range, first, ~0U, flags) == 0;
#else
    (void)first;
    (void)flags;
    errno = ENOSYS;
    return false;
#endif
}

}  // namespace

bool TakeOwnFileTable() {
    if (!OwnFileTablesAllowed()) return false;
    // In one call where the kernel has it: a table of its own with the copies closed.
    if (CloseRange(3, kCloseRangeUnshare)) return true;
    if (unshare(CLONE_FILES) != 0) return false;
    CloseRange(3, 0);  // where it cannot, the copies stay open with the thread: harmless
    return true;
}

#else

bool TakeOwnFileTable() { return false; }

#endif
