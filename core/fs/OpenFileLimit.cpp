#include "core/fs/OpenFileLimit.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

void RaiseOpenFileLimit() {
#if defined(__unix__) || defined(__APPLE__)
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);  // where it is refused, the walk keeps within the old one
#endif
}
