#pragma once
// Helpers shared by the benchmarks that build shows in code.

#include "common/dmxpublic.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

// The processor time of this thread in microseconds: on a shared machine it leaves out
// the time spent waiting for a core.
inline double ThreadMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The resident memory of this process in MiB.
inline double ResidentMiB()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A scene's values for writing (before scenes shared their values, the array itself),
// so that the same benchmark builds against the program before and after.
template <typename TScene>
TDMXArray& SceneValues(TScene& Scene)
{
    if constexpr (requires { Scene.Channel.Edit(); })
        return Scene.Channel.Edit();
    else
        return Scene.Channel;
}
