// The names of a run's temporaries, and the removal of those that dead
// runs left.  A temporary stands beside the file it will replace, named
// after it, its owner's process number and a random part
// ("VIGA.L.grelha-4711-k3Xq9Z").  A run killed outright (SIGKILL, a power
// cut) cannot remove its own; the next run in the directory, once it
// holds the directory's lock, removes those whose owner no longer runs.
#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace grelha {

// "TARGET.grelha-OWNER-XXXXXX", six letters or digits drawn from `random`.
std::string temporary_name(const std::string& target, long owner, std::mt19937& random);

// The owner of a file name (no folder) of the temporaries' form: its
// process number; nothing for any other name.  The form without one that
// earlier versions made ("VIGA.L.grelha-k3Xq9Z") is no temporary's here:
// a user's own "notes.grelha-backup" has that form too.
std::optional<long> temporary_owner(const std::string& file_name);

// Removes the temporaries of `dir` (empty: the current directory) that no
// running process owns: regular files of the temporaries' form whose
// owner no longer runs.  Only for a caller that holds the lock of `dir`.
// Returns the names removed, in the directory's order.
std::vector<std::string> remove_dead_temporaries(const std::string& dir);

}  // namespace grelha
