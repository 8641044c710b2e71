// Windows error codes as texts: a table to the C library's errno values,
// FormatMessageA for the rest.
#include "platform/windows/system_error.h"

#include <cerrno>
#include <cstring>

namespace grelha::platform {
namespace {

// Turns a Windows error code into one line of text. The table is searched first and a match is
// worded by strerror; a code without an entry goes to the system's message table, and one without
// a text there is given by its number. The result is therefore never empty, and callers can append
// it to a message as it stands.
struct ErrorMeaning {
  DWORD code;
  int errno_value;
};

constexpr ErrorMeaning kMeanings[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},   {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},   {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},   {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC}, {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},      {ERROR_BAD_EXE_FORMAT, ENOEXEC},
    {ERROR_DIRECTORY, ENOTDIR},       {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_INVALID_NAME, EINVAL},
};

}  // namespace

std::string system_error_text(DWORD code) {
  for (const ErrorMeaning& m : kMeanings) {
    if (m.code == code) return std::strerror(m.errno_value);
  }
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer
  // passed as the buffer, hence the cast. IGNORE_INSERTS leaves placeholders such as %1 alone,
  // since no arguments are given.
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  // The text is copied before LocalFree releases the system's buffer.
  std::string message = n > 0 && text != nullptr ? std::string(text, n) : std::string();
  if (text != nullptr) LocalFree(text);
  // One line, without the closing period and line end.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  if (message.empty()) message = "Windows error " + std::to_string(code);
  return message;
}

}  // namespace grelha::platform
