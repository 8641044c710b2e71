// A child process: CreateProcessW with a command line quoted the way the
// C run-time splits it again, the three standard files as inherited
// handles, and a wait for the process or the interrupt event, whichever
// comes first.
#include "platform/child_process.h"

#include "platform/windows/ansi_text.h"
#include "platform/windows/interrupt_state.h"
#include "platform/windows/system_error.h"
#include "platform/windows/windows_api.h"

namespace grelha::platform {
namespace {

// One argument as CommandLineToArgvW and the C run-time read it back:
// quoted when it holds a blank or a quote, a quote escaped by a backslash,
// the backslashes before a quote (or the closing one) doubled.
std::wstring quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(2 * backslashes, L'\\');
  out.push_back(L'"');
  return out;
}

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() {
    if (ok()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

HANDLE inheritable_file(const std::filesystem::path& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::optional<int> run_child(const ChildRun& run, HeldInterrupts& interrupts,
                             std::string& failure) {
  const std::filesystem::path program = std::filesystem::absolute(run.program);
  std::wstring command = quoted(program.native());
  for (const std::string& a : run.arguments) command += L" " + quoted(wide_text(a));

  const Handle input(inheritable_file(run.directory / run.input, false));
  const Handle output(inheritable_file(run.directory / run.output, true));
  const Handle error(inheritable_file(run.directory / run.error, true));
  if (!input.ok() || !output.ok() || !error.ok()) {
    failure = system_error_text(GetLastError());
    return std::nullopt;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = output.get();
  startup.hStdError = error.get();
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      run.directory.c_str(), &startup, &started)) {
    failure = system_error_text(GetLastError());
    return std::nullopt;
  }
  const Handle process(started.hProcess);
  const Handle thread(started.hThread);
  HANDLE events[2] = {process.get(), interrupts.state().event};
  const DWORD count = events[1] != nullptr ? 2 : 1;
  if (WaitForMultipleObjects(count, events, FALSE, INFINITE) != WAIT_OBJECT_0) {
    TerminateProcess(process.get(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    WaitForSingleObject(process.get(), INFINITE);
  }
  DWORD status = 0;
  if (!GetExitCodeProcess(process.get(), &status)) {
    failure = "waiting for it: " + system_error_text(GetLastError());
    return std::nullopt;
  }
  return static_cast<int>(status);
}

}  // namespace grelha::platform
