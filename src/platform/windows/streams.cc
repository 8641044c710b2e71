// C streams: files opened by CreateFileA and given to the C library, and
// its 64-bit positions and sizes.
#include "platform/streams.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

#include "platform/windows/system_error.h"
#include "platform/windows/windows_api.h"

namespace grelha::platform {

namespace {

struct OpenMode {
  const char* mode;
  DWORD access;
  DWORD creation;
  int flags;  // for _open_osfhandle
};

// The modes the program opens files with.
constexpr OpenMode kModes[] = {
    {"rb", GENERIC_READ, OPEN_EXISTING, _O_RDONLY},
    {"wb", GENERIC_WRITE, CREATE_ALWAYS, _O_WRONLY},
    {"r+b", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, _O_RDWR},
    {"w+b", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, _O_RDWR},
};

}  // namespace

// CreateFileA sharing deletion as well as reading and writing, unlike the
// C library's fopen: a temporary or a work file can then be removed while
// it is open, as on POSIX (it goes when its last handle closes), which the
// cleanup after an interrupt or a failure does.
std::FILE* open_file(const std::string& path, const char* mode, std::string& reason) {
  const OpenMode* m = nullptr;
  for (const OpenMode& k : kModes) {
    if (std::strcmp(k.mode, mode) == 0) m = &k;
  }
  if (m == nullptr) {
    reason = std::strerror(EINVAL);
    return nullptr;
  }
  HANDLE h =
      CreateFileA(path.c_str(), m->access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, m->creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Windows says "access denied" for a directory.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool directory =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    reason = directory ? std::strerror(EISDIR) : system_error_text(error);
    return nullptr;
  }
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    reason = "the name of a device, not of a file";
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), m->flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    reason = std::strerror(EMFILE);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, mode);
  if (stream == nullptr) {
    reason = std::strerror(errno);
    _close(fd);
  }
  return stream;
}

std::string open_failure_reason(const std::string& path, int error) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::strerror(EISDIR);
  }
  return error != 0 ? std::strerror(error) : "unknown error";
}

std::FILE* open_regular_file(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return nullptr;
  }
  std::string reason;
  return open_file(path, "rb", reason);  // a device is refused there
}

bool seek_stream(std::FILE* stream, int64_t offset) {
  return _fseeki64(stream, offset, SEEK_SET) == 0;
}

int64_t stream_position(std::FILE* stream) { return _ftelli64(stream); }

bool truncate_stream(std::FILE* stream, int64_t size) {
  return _chsize_s(_fileno(stream), size) == 0;
}

}  // namespace grelha::platform
