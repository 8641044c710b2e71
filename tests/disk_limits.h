// Tests only: the disk and file-size limits a run meets, for the whole
// runs that assert it leaves every earlier output as it was: a small
// tmpfs (needs the right to mount) filled to the depth a test chooses, and
// a file-size limit set in the child before the program starts, with
// SIGXFSZ ignored (a write then fails with "File too large") or not (the
// signal ends the program).
#pragma once

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace grelha::testing {

class SmallDisk {
 public:
  // A tmpfs of `size` (mount's form: "3m") mounted at the new folder `at`.
  SmallDisk(const std::filesystem::path& at, const std::string& size) : at_(at) {
    std::filesystem::create_directory(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  uint64_t free_bytes() const {
    struct statvfs v {};
    ::statvfs(at_.c_str(), &v);
    return static_cast<uint64_t>(v.f_bavail) * v.f_frsize;
  }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

// The limit the child sets; a test writes it before it starts a program.
inline rlim_t g_file_size_limit = 0;
inline void limit_file_size() {
  struct rlimit r {
    g_file_size_limit, g_file_size_limit
  };
  ::setrlimit(RLIMIT_FSIZE, &r);
}
inline void limit_file_size_ignoring_sigxfsz() {
  limit_file_size();
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace grelha::testing
