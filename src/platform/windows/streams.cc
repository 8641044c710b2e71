// C streams: files opened by CreateFileA and given to the C library (a
// write never through a reparse point, nor into a file of several names:
// checked by GetFileInformationByHandle before anything is cut; a new
// file by DeleteFileA and CREATE_NEW), and its 64-bit positions and sizes.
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
  int flags;       // for _open_osfhandle
  bool writes;     // the name itself is opened, checked, then cut
  bool truncates;  // cut to nothing once checked
};

// The modes the program opens files with.  Those that write open the name
// itself (FILE_FLAG_OPEN_REPARSE_POINT) and cut it only once it is known
// to be a file of one name, so they open it whole (OPEN_ALWAYS).
constexpr OpenMode kModes[] = {
    {"rb", GENERIC_READ, OPEN_EXISTING, _O_RDONLY, false, false},
    {"wb", GENERIC_WRITE, OPEN_ALWAYS, _O_WRONLY, true, true},
    {"r+b", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, _O_RDWR, true, false},
    {"w+b", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, _O_RDWR, true, true},
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Why a handle opened for writing may not be written: a reparse point
// under the name, or a file of several names; empty when it may.
std::string write_problem(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) return system_error_text(GetLastError());
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return kLinkNotFollowed;
  if (info.nNumberOfLinks > 1) return kOtherNames;
  return {};
}

// The C stream of an open handle, which it then owns; null (the handle
// closed) when it cannot be made.
std::FILE* stream_of(HANDLE h, const OpenMode& m, std::string& reason) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), m.flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    reason = std::strerror(EMFILE);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, m.mode);
  if (stream == nullptr) {
    reason = std::strerror(errno);
    _close(fd);
  }
  return stream;
}

const OpenMode* mode_named(const char* mode) {
  for (const OpenMode& k : kModes) {
    if (std::strcmp(k.mode, mode) == 0) return &k;
  }
  return nullptr;
}

bool is_directory(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

// CreateFileA sharing deletion as well as reading and writing, unlike the
// C library's fopen: a temporary or a work file can then be removed while
// it is open, as on POSIX (it goes when its last handle closes), which the
// cleanup after an interrupt or a failure does.
std::FILE* open_file(const std::string& path, const char* mode, std::string& reason) {
  const OpenMode* m = mode_named(mode);
  if (m == nullptr) {
    reason = std::strerror(EINVAL);
    return nullptr;
  }
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | (m->writes ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE h = CreateFileA(path.c_str(), m->access, kShareAll, nullptr, m->creation, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Windows says "access denied" for a directory.
    reason = is_directory(GetFileAttributesA(path.c_str())) ? std::strerror(EISDIR)
                                                            : system_error_text(error);
    return nullptr;
  }
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    reason = "the name of a device, not of a file";
    return nullptr;
  }
  if (m->writes) {
    reason = write_problem(h);
    if (reason.empty() && m->truncates && !SetEndOfFile(h)) {
      reason = system_error_text(GetLastError());
    }
    if (!reason.empty()) {
      CloseHandle(h);
      return nullptr;
    }
  }
  return stream_of(h, *m, reason);
}

std::FILE* open_new_file(const std::string& path, std::string& reason) {
  // A few rounds: a name removed while another program holds the file
  // open stays taken until that program closes it, and another program
  // may make the name again meanwhile.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const DWORD old = GetFileAttributesA(path.c_str());
    if (old != INVALID_FILE_ATTRIBUTES) {
      const bool link = (old & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if (is_directory(old) && !link) {
        reason = std::strerror(EISDIR);
        return nullptr;
      }
      if (!link && (old & FILE_ATTRIBUTE_READONLY) != 0) {
        reason = std::strerror(EACCES);
        return nullptr;
      }
      // A link to a directory is removed as a directory: the link alone.
      if (is_directory(old) ? !RemoveDirectoryA(path.c_str()) : !DeleteFileA(path.c_str())) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_ACCESS_DENIED) {
          reason = system_error_text(error);
          return nullptr;
        }
      }
    }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return stream_of(h, *mode_named("w+b"), reason);
    const DWORD error = GetLastError();
    reason = system_error_text(error);
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS &&
        error != ERROR_ACCESS_DENIED) {
      return nullptr;
    }
    Sleep(10);
  }
  return nullptr;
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

int64_t stream_size(std::FILE* stream) { return _filelengthi64(_fileno(stream)); }

bool truncate_stream(std::FILE* stream, int64_t size) {
  return _chsize_s(_fileno(stream), size) == 0;
}

}  // namespace grelha::platform
