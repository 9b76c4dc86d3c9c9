#pragma once
#include <sys/resource.h>

namespace tovrin::bench {

// The process's peak resident memory so far, in MB (ru_maxrss is in kilobytes on Linux).
inline double peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

} // namespace tovrin::bench
