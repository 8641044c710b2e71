// Failures outside the data: a file that is missing or cannot be written, a
// field that is not a number, an early end of file, no memory.  They unwind
// to the top of the tool (grelha's driver, grelha-svg), which catches them
// with catch_fatal, prints the one-line diagnostic with report_fatal and
// ends with status 2 (grelha after removing its work files).
#pragma once

#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace grelha {

inline constexpr int kFatalStatus = 2;

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& what) : std::runtime_error(what) {}
};

// The text with its control bytes (a tab, a CR, a NUL) written as C
// escapes (\t, \r, \x00), so that a name from the data or the user's
// typing prints as one readable line.
std::string visible(std::string_view s);

// "CG1.ARQ (unit 7), record 3: <what>"; unit 0 leaves the unit out (memory),
// record 0 the record.
[[noreturn]] void fatal(int unit, std::string_view file, long record, std::string_view what);

// Runs body(); a failure outside the data that escapes it comes back as its
// one-line text, nothing when body returns.  Memory exhausted
// (std::bad_alloc) becomes such a failure here and only here, except where
// the node and bar tables or the band are allocated: those name their size.
// So does a request the system refused (std::system_error: a thread that
// cannot be started where the run cannot go on with fewer), so that it
// ends as every failure does, one line and its files cleaned, never by
// std::terminate.
template <typename Body>
std::optional<std::string> catch_fatal(Body&& body) {
  try {
    body();
  } catch (const FatalError& e) {
    return std::string(e.what());
  } catch (const std::bad_alloc&) {
    return std::string("not enough memory for the tables of the run");
  } catch (const std::system_error& e) {
    return std::string("system: the system refused the run a resource: ") + e.what();
  }
  return std::nullopt;
}

// "\xHH", two lower-case hexadecimal digits: a byte of a name or a field
// that cannot be shown as it is (in a message, in the manifest).
std::string hex_escape(unsigned char byte);

// "<program>: <text>" as one line on err; returns kFatalStatus.
int report_fatal(std::ostream& err, std::string_view program, std::string_view text);

}  // namespace grelha
