// Programming errors: a check that holds whatever the input, kept in every
// build (unlike assert, which the release build drops) because most of
// them guard an index into a table.  A failed check prints where and what
// on standard error and aborts; it is never a message for the user.
#pragma once

#include <string_view>

namespace grelha {

// "file:line: what" on standard error, then abort.
[[noreturn]] void check_failed(const char* file, int line, std::string_view what);

}  // namespace grelha

// GRELHA_CHECK(i >= 1 && i <= count, "node index beyond the node table");
// `what` is evaluated only when the condition fails.
#define GRELHA_CHECK(condition, what)                                   \
  do {                                                                  \
    if (!(condition)) ::grelha::check_failed(__FILE__, __LINE__, what); \
  } while (false)
