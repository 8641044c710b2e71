// The fatal path shared by grelha and grelha-svg: a failure outside the
// data, or exhausted memory, caught and printed as one line with status 2.
#include "run/fatal_error.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <system_error>
#include <vector>

namespace grelha {
namespace {

TEST(FatalPath, FailuresAndExhaustedMemoryBecomeOneLine) {
  EXPECT_FALSE(catch_fatal([] {}).has_value());
  const std::optional<std::string> data =
      catch_fatal([] { fatal(6, "VIGA.DAT", 3, "a field is not a number"); });
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(*data, "VIGA.DAT (unit 6), record 3: a field is not a number");
  const std::optional<std::string> memory = catch_fatal([] { throw std::bad_alloc(); });
  ASSERT_TRUE(memory.has_value());
  EXPECT_EQ(*memory, "not enough memory for the tables of the run");
  // A thread the system will not start, where the run cannot do without.
  const std::optional<std::string> thread = catch_fatal([] {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  ASSERT_TRUE(thread.has_value());
  EXPECT_EQ(*thread, "system: the system refused the run a resource: " +
                         std::make_error_code(std::errc::resource_unavailable_try_again).message());

  std::ostringstream err;
  EXPECT_EQ(report_fatal(err, "grelha-svg", *data), kFatalStatus);
  EXPECT_EQ(kFatalStatus, 2);
  EXPECT_EQ(err.str(), "grelha-svg: VIGA.DAT (unit 6), record 3: a field is not a number\n");
}

TEST(FatalPath, ControlBytesOfTheUsersTextAreShownEscaped) {
  const std::optional<std::string> text =
      catch_fatal([] { fatal(0, std::string("A\tB\0C", 5), 0, "what\r\n"); });
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "A\\tB\\x00C: what\\r\\n");
}

}  // namespace
}  // namespace grelha
