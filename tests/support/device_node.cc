// Device stand-ins for the tests that link outputs to a device.
#include "tests/support/device_node.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace grelha {
namespace {

struct DeviceRow {
  const char* system_path;
  const char* node_name;
  int expected_errno;  // of a one-byte write: 0 (it vanishes) or ENOSPC
};

constexpr DeviceRow kDevices[] = {
    {"/dev/null", "null.dev", 0},
    {"/dev/full", "full.dev", ENOSPC},
};

// Whether a write to `path` ends as the device's does.
bool behaves_as(const char* path, int expected_errno) {
  const int fd = ::open(path, O_WRONLY);
  if (fd < 0) return false;
  errno = 0;
  const ssize_t n = ::write(fd, "x", 1);
  const int error = n < 0 ? errno : 0;
  ::close(fd);
  return error == expected_errno && (expected_errno != 0 || n == 1);
}

}  // namespace

std::string device_node(Device device) {
  const DeviceRow& row = kDevices[static_cast<int>(device)];
  if (::geteuid() != 0) {
    struct stat system_device {};
    const bool there =
        ::stat(row.system_path, &system_device) == 0 && S_ISCHR(system_device.st_mode);
    return there ? row.system_path : std::string();
  }
  return device_node(device, row.node_name);
}

std::string device_node(Device device, const std::string& name) {
  const DeviceRow& row = kDevices[static_cast<int>(device)];
  struct stat system_device {};
  if (::stat(row.system_path, &system_device) != 0 || !S_ISCHR(system_device.st_mode)) return {};
  if (::geteuid() != 0) return {};
  std::remove(name.c_str());
  if (::mknod(name.c_str(), S_IFCHR | 0666, system_device.st_rdev) != 0) return {};
  if (!behaves_as(name.c_str(), row.expected_errno)) {
    std::remove(name.c_str());  // a file system mounted without devices
    return {};
  }
  return name;
}

}  // namespace grelha
