// Failures outside the data: a file that is missing or cannot be written, a
// field that is not a number, an early end of file, no memory.  They unwind
// to the driver, which prints the one-line diagnostic, removes the work
// files and ends the program with status 2.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace grelha {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& what) : std::runtime_error(what) {}
};

// "CG1.ARQ (unit 7), record 3: <what>"; unit 0 leaves the unit out (memory),
// record 0 the record.
[[noreturn]] void fatal(int unit, std::string_view file, long record,
                        std::string_view what);

}  // namespace grelha
