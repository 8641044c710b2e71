// C streams: fopen with a look at what it opened, and the C library's
// 64-bit positions and sizes.
#include "platform/streams.h"

#include <io.h>

#include <cerrno>
#include <cstring>

#include "platform/windows/windows_api.h"

namespace grelha::platform {

std::FILE* open_file(const std::string& path, const char* mode, std::string& reason) {
  std::FILE* stream = std::fopen(path.c_str(), mode);
  if (stream == nullptr) {
    // The C library says "Permission denied" for a directory.
    const int error = errno;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool directory =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    reason = std::strerror(directory ? EISDIR : error);
    return nullptr;
  }
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    std::fclose(stream);
    reason = "the name of a device, not of a file";
    return nullptr;
  }
  return stream;
}

bool seek_stream(std::FILE* stream, int64_t offset) {
  return _fseeki64(stream, offset, SEEK_SET) == 0;
}

int64_t stream_position(std::FILE* stream) { return _ftelli64(stream); }

bool truncate_stream(std::FILE* stream, int64_t size) {
  return _chsize_s(_fileno(stream), size) == 0;
}

}  // namespace grelha::platform
