// Writing a companion tool's outputs through the run's own output set and
// directory lock.
#include "kit/tool_outputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_system.h"
#include "platform/streams.h"
#include "run/directory_lock.h"
#include "run/fatal_error.h"
#include "run/output_set.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

void make_directory(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(fs::path(dir), ec);
  if (ec || !fs::is_directory(fs::path(dir))) {
    throw FatalError(visible(dir) + ": cannot make the output directory" +
                     (ec ? ": " + ec.message() : std::string()));
  }
}

// An output may not replace an input of the tool (through a link or
// another spelling of its path either).
void refuse_inputs(const std::vector<std::optional<FileIdentity>>& inputs,
                   const std::vector<std::string>& names, const std::string& path) {
  const std::optional<FileIdentity> output = identity_of(path);
  if (!output) return;
  for (size_t k = 0; k < inputs.size(); ++k) {
    if (inputs[k] && *inputs[k] == *output) {
      fatal(0, path, 0, "the output would overwrite the input file " + names[k]);
    }
  }
}

void write_text(const std::string& final_path, const std::string& temporary,
                const std::string& text) {
  std::string reason;
  std::FILE* file = platform::open_file(temporary, "wb", reason);
  if (file == nullptr) fatal(0, final_path, 0, "cannot write the file: " + reason);
  // The first failure's reason: a full disk, a file-size limit.
  errno = 0;
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  int error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    fatal(0, final_path, 0,
          std::string("cannot write the file: ") +
              (error != 0 ? std::strerror(error) : "unknown error"));
  }
}

}  // namespace

void write_tool_outputs(const std::string& dir, const std::vector<ToolOutput>& outputs,
                        const std::vector<std::string>& inputs) {
  const std::string folder = dir == "." ? std::string() : dir;
  if (!folder.empty()) make_directory(folder);
  std::vector<std::optional<FileIdentity>> identities;
  for (const std::string& input : inputs) identities.push_back(identity_of(input));
  const std::optional<FileIdentity> first = identities.empty() ? std::nullopt : identities.front();
  // The lock outlives the set: the temporaries go before it is given back.
  const DirectoryLock lock(folder, first);
  OutputSet set;
  for (const ToolOutput& output : outputs) {
    const std::string path = path_in(folder, output.name);
    refuse_inputs(identities, inputs, path);
    write_text(path, set.stage(path, 0, "output"), output.text);
  }
  set.commit();
}

}  // namespace grelha
