// How many threads the solver may use: one per CPU the process may run on
// that other work does not hold when the reduction starts, unless the
// environment variable GRELHA_THREADS says otherwise.
#pragma once

#include <cstdint>

namespace grelha {

// The CPUs of the process's affinity mask (at least 1), read once.
int32_t available_cpus();

inline constexpr int32_t kMaxSolverThreads = 1024;

// The threads of a reduction that starts now: GRELHA_THREADS when it is
// set, otherwise available_cpus() less the CPUs that other tasks are
// running on at this moment (at least 1).  The threads of the reduction
// go at the pace of the slowest, so one that has to share its core with
// another task slows them all.
int32_t solver_threads_now();

// The tasks running or ready to run on the whole machine, from the text of
// /proc/loadavg ("0.52 0.58 0.59 3/291 12345": 3); 0 when unreadable.
int32_t runnable_tasks(const char* loadavg);

// The CPUs of `cpus` left to a new reduction when `runnable` tasks,
// this one's among them, run on a machine of `online` CPUs.
int32_t idle_cpus(int32_t cpus, int32_t online, int32_t runnable);

// The value of a GRELHA_THREADS setting, or 0 when it is not a whole number
// from 1 to kMaxSolverThreads (absent, empty, signed, other characters).
int32_t parse_thread_count(const char* text);

}  // namespace grelha
