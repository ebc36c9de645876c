#include "engine/base/open_files.h"

#include <sys/resource.h>

#include "engine/base/log.h"

namespace veltrune {

uint64_t RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        Log::Warning("The system does not say how many files this process may open");
        return 0;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        const rlim_t before = limit.rlim_cur;
        limit.rlim_cur = limit.rlim_max;
        // Some systems refuse an unlimited soft limit for files; the one there was then holds.
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) limit.rlim_cur = before;
    }
    Log::Info("This process may open {} files", limit.rlim_cur);
    return limit.rlim_cur;
}

}  // namespace veltrune
