// This program's executable from GetModuleFileNameW; private directories
// made by CreateDirectoryW under a random name in the user's temporary
// directory, again under another name while one is taken; other
// processes by OpenProcess and GetExitCodeProcess.
#include "platform/program_files.h"

#include <random>
#include <system_error>

#include "platform/file_system.h"
#include "platform/windows/system_error.h"
#include "platform/windows/windows_api.h"

namespace grelha::platform {

// Answers questions about processes and this program's own path, and makes private directories,
// with nothing kept between calls. Where a path cannot be given, the result is empty and failure
// says which step was refused. process_running gives no reason; a query it cannot complete on an
// opened process counts as running.
long process_id() { return static_cast<long>(GetCurrentProcessId()); }

bool process_running(long pid) {
  // Must come before the cast, which would turn -1 into 4294967295.
  if (pid <= 0) return false;
  HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (h == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;  // another user's
  DWORD code = 0;
  // An ended process can still be opened while someone holds a handle to it, so the exit code
  // decides. A process that ended with STILL_ACTIVE's own value is taken as running.
  const bool running = !GetExitCodeProcess(h, &code) || code == STILL_ACTIVE;
  CloseHandle(h);
  return running;
}

std::optional<std::filesystem::path> this_program(std::string& failure) {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) {
      failure = "this program's file name: " + system_error_text(GetLastError());
      return std::nullopt;
    }
    // A name that does not fit is cut and n equals the buffer size, so only a smaller n proves it
    // whole. Otherwise the buffer doubles: 260, 520, 1040 characters.
    if (n < name.size()) {
      name.resize(n);
      return std::filesystem::path(name);
    }
    name.resize(2 * name.size());
  }
}

std::string executable_name(const std::string& program) { return program + ".exe"; }

std::optional<std::filesystem::path> make_private_directory(const std::string& prefix,
                                                            std::string& failure) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    failure = "the temporary directory: " + ec.message();
    return std::nullopt;
  }
  std::random_device seed;
  std::mt19937_64 draw(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path dir = base / (prefix + std::to_string(draw() % 1000000000));
    // Creation fails on an existing name, so success proves the directory is new without a
    // separate check.
    if (CreateDirectoryW(dir.c_str(), nullptr)) return std::filesystem::absolute(dir);
    const DWORD error = GetLastError();
    // Another error would most likely meet every name, so only a taken one is worth a new draw.
    if (error != ERROR_ALREADY_EXISTS) {
      failure = narrow_name(dir) + ": " + system_error_text(error);
      return std::nullopt;
    }
  }
  failure = narrow_name(base / prefix) + "...: every name tried is taken";
  return std::nullopt;
}

}  // namespace grelha::platform
