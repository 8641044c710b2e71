// Closed standard descriptors come back on the null device, open ones are
// left as they are; checked in a child process, whose descriptors the
// test may close (POSIX only: Windows has nothing to reopen).
#ifndef _WIN32
#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grelha::platform {
namespace {

bool is_null_device(int fd) {
  struct stat a {};
  struct stat b {};
  return ::fstat(fd, &a) == 0 && ::stat("/dev/null", &b) == 0 && a.st_rdev == b.st_rdev &&
         S_ISCHR(a.st_mode);
}

// Closes the descriptors of `closed` (bits 0 to 2), reopens them, and exits
// 0 when exactly those are on the null device and the first file opened
// afterwards gets a number above 2.
void closed_and_reopened(int closed) {
  for (int fd = 0; fd <= 2; ++fd) {
    if (closed & (1 << fd)) ::close(fd);
  }
  if (!open_closed_standard_descriptors()) _exit(10);
  for (int fd = 0; fd <= 2; ++fd) {
    const bool was_closed = (closed & (1 << fd)) != 0;
    if (was_closed && !is_null_device(fd)) _exit(11 + fd);
  }
  // An open one stays what it was (the test runner's pipe or file).
  if (!(closed & 4) && is_null_device(2)) _exit(15);
  const int next = ::open("/dev/null", O_RDONLY);
  _exit(next > 2 ? 0 : 16);
}

TEST(StandardDescriptors, ClosedOnesAreOpenedOnTheNullDevice) {
  for (int closed : {0, 1, 2, 4, 3, 6, 7}) {
    EXPECT_EXIT(closed_and_reopened(closed), ::testing::ExitedWithCode(0), "")
        << "closed mask " << closed;
  }
}

}  // namespace
}  // namespace grelha::platform

#endif  // _WIN32
