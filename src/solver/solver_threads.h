// How many threads the solver may use: one per CPU the process may run on,
// unless the environment variable GRELHA_THREADS says otherwise.
#pragma once

#include <cstdint>

namespace grelha {

// The CPUs of the process's affinity mask (at least 1), read once.
int32_t available_cpus();

// GRELHA_THREADS when it is a whole number from 1 to kMaxSolverThreads,
// otherwise available_cpus(); read once.
int32_t default_solver_threads();

inline constexpr int32_t kMaxSolverThreads = 1024;

// The value of a GRELHA_THREADS setting, or 0 when it is not a whole number
// from 1 to kMaxSolverThreads (absent, empty, signed, other characters).
int32_t parse_thread_count(const char* text);

}  // namespace grelha
