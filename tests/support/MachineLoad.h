#pragma once
// How busy the machine is while a test runs: a frame-time bound of an end-to-end test means
// something only when the program had its cores. On a machine with more runnable tasks than it
// has cores, such a test reports its times instead of judging them; what it checks of the
// program's behaviour still holds.
#include <sched.h>

#include <cstdio>

// The one-minute load average (runnable and waiting tasks) per core this process may run on.
inline double MachineLoadPerCore()
{
    double load = 0.0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r"))
    {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0.0;
        std::fclose(f);
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
    return load / (cores > 0 ? cores : 1);
}

// More than twice as many tasks as cores: each had at most half a core.
inline bool MachineOverloaded(double loadPerCore)
{
    return loadPerCore > 2.0;
}
