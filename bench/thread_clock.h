// The clock the benchmarks time their own work by.
#pragma once

#include <ctime>

// The thread's processor time in seconds: on a shared machine it leaves out the time
// other processes took.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
