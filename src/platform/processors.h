// The processors a program may use, as the solver counts them: those of
// the process's affinity set, those online in the machine, and the
// system's count of the tasks running now where it keeps one.
#pragma once

#include <cstdint>
#include <string>

namespace grelha::platform {

// The processors of the process's affinity set (POSIX: sched_getaffinity;
// Windows: GetProcessAffinityMask), at least 1; the hardware's count where
// the set cannot be read.
int32_t usable_processors();

// The processors online in the machine, 0 when the system does not say.
int32_t online_processors();

// The first line of /proc/loadavg ("0.52 0.58 0.59 3/291 12345"), empty
// where the system has none (Windows).
std::string load_average_line();

}  // namespace grelha::platform
