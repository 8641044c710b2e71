// Tests only: what a directory holds, to compare before and after a run
// byte for byte, and the one-line text of a fatal failure.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace grelha::testing {

// Every entry under `dir` (recursively) with the contents of its files,
// links with their targets, in name order.
std::string directory_state(const std::filesystem::path& dir = ".");

// The names of the entries under `dir` (recursively, "sub/NAME" below a
// folder), in order, each followed by a blank.
std::string directory_names(const std::filesystem::path& dir = ".");

// The text of the fatal failure f() ends in, or "no failure".
std::string fatal_text(const std::function<void()>& f);

}  // namespace grelha::testing
