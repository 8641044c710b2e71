// Writing a companion tool's outputs through the run's own output set and
// directory lock.
#include "kit/tool_outputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <streambuf>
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
  // Asked again after the creation, so that something other than a directory at this path is
  // refused even when ec reports nothing; the message then carries no reason.
  if (ec || !fs::is_directory(fs::path(dir))) {
    throw FatalError(visible(dir) + ": cannot make the output directory" +
                     (ec ? ": " + ec.message() : std::string()));
  }
}

// An output may not replace an input of the tool (through a link or
// another spelling of its path either).
void refuse_inputs(const std::vector<std::optional<FileIdentity>>& inputs,
                   const std::vector<std::string>& names, const std::string& path) {
  // Files are compared by identity, not by path text. Without an identity for the output there is
  // nothing to compare, and inputs without one are skipped. names runs parallel to inputs, index
  // for index.
  const std::optional<FileIdentity> output = identity_of(path);
  if (!output) return;
  for (size_t k = 0; k < inputs.size(); ++k) {
    if (inputs[k] && *inputs[k] == *output) {
      fatal(0, path, 0, "the output would overwrite the input file " + names[k]);
    }
  }
}

// A stream over an open file: the writers of the big outputs write into
// their temporaries as they go.
class FileBuffer : public std::streambuf {
 public:
  explicit FileBuffer(std::FILE* file) : file_(file) { setp(buffer_, buffer_ + sizeof buffer_); }
  // No sync here: the writer flushes what it keeps, and a producer that
  // threw leaves the file closed under the buffer.
  ~FileBuffer() override = default;
  bool failed() const { return failed_; }
  int error() const { return error_; }

 protected:
  // Called when the 65536-byte buffer is full: sync() empties it, which makes room for c. not_eof
  // keeps a call with eof, a mere flush, from looking like a failure.
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    const size_t size = static_cast<size_t>(pptr() - pbase());
    // Cleared first so that an older errno is not taken for the reason of this failure.
    errno = 0;
    // failed_ is sticky: after one short write nothing more goes to the file, every later sync()
    // returns -1, and error_ keeps the first reason.
    if (!failed_ && size > 0 && std::fwrite(pbase(), 1, size, file_) != size) {
      failed_ = true;
      error_ = errno;  // the first failure's reason: a full disk, a file-size limit
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return failed_ ? -1 : 0;
  }

 private:
  std::FILE* file_;
  char buffer_[1 << 16];
  bool failed_ = false;
  int error_ = 0;
};

void write_file(const std::string& final_path, const std::string& temporary,
                const std::function<void(std::ostream&)>& produce) {
  std::string reason;
  std::FILE* file = platform::open_file(temporary, "wb", reason);
  if (file == nullptr) fatal(0, final_path, 0, "cannot write the file: " + reason);
  bool written = false;
  int error = 0;
  {
    FileBuffer buffer(file);
    std::ostream out(&buffer);
    try {
      produce(out);
    } catch (...) {
      // Closed here because the normal fclose below is skipped. The buffer's destructor writes
      // nothing, so it may run after the close.
      std::fclose(file);
      throw;
    }
    out.flush();
    // good() also catches a producer that left the stream in a failed state without a write error;
    // error is then 0 and the message says "unknown error".
    written = !buffer.failed() && out.good();
    error = buffer.error();
  }
  errno = 0;
  // fclose comes first in the condition so that it runs in every case. It can fail itself, as
  // stdio may still hold data to write; its reason counts only if no earlier failure was seen.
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

ToolOutputWriter::MadeFolder::~MadeFolder() {
  // Members are destroyed in reverse order of declaration, so the set and the lock are gone before
  // this runs. It also runs when a later member's constructor throws, for instance the lock's.
  if (!made || committed) return;
  std::error_code ec;
  fs::remove(fs::path(path), ec);  // only an empty folder goes
}

// The initializers run in the order of the members' declaration, and this relies on it: folder_ is
// set before made_ copies it, and the folder is made while identities_ is initialized, just before
// lock_ takes it. "." becomes the empty string, for which no folder is made.
ToolOutputWriter::ToolOutputWriter(const std::string& dir, const std::vector<std::string>& inputs)
    : folder_(dir == "." ? std::string() : dir),
      made_{folder_},
      inputs_(inputs),
      identities_([&] {
        if (!folder_.empty()) {
          std::error_code ec;
          // Must be asked before make_directory, after which the folder exists either way.
          made_.made = !fs::exists(fs::path(folder_), ec);
          make_directory(folder_);
        }
        std::vector<std::optional<FileIdentity>> found;
        // One entry per input, also where there is no identity, so that the indexes match inputs_.
        for (const std::string& input : inputs) found.push_back(identity_of(input));
        return found;
      }()),
      lock_(folder_, identities_.empty() ? std::nullopt : identities_.front()) {}

void ToolOutputWriter::stage(const std::string& name) {
  const std::string path = path_in(folder_, name);
  // Before the set stages the path, so a refused output gets no temporary. staged_ changes here,
  // so no write() may run on another thread meanwhile; the writes themselves only look the map up.
  refuse_inputs(identities_, inputs_, path);
  staged_[name] = {path, set_.stage(path, 0, "output")};
}

const ToolOutputWriter::Staged& ToolOutputWriter::staged(const std::string& name) const {
  const auto it = staged_.find(name);
  if (it == staged_.end()) throw FatalError(name + ": an output written before it was staged");
  return it->second;
}

void ToolOutputWriter::write(const std::string& name, const std::string& text) const {
  write(name, [&](std::ostream& out) {
    // Writes exactly size() bytes, embedded nulls included. Capturing text by reference is enough,
    // as produce is called before write() returns.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  });
}

void ToolOutputWriter::write(const std::string& name,
                             const std::function<void(std::ostream&)>& produce) const {
  const Staged& s = staged(name);
  write_file(s.path, s.temporary, produce);
}

void ToolOutputWriter::commit() {
  // committed is set only once the set's commit has returned; if that throws, a folder made here
  // is still removed when empty.
  set_.commit();
  made_.committed = true;
}

void write_tool_outputs(const std::string& dir, const std::vector<ToolOutput>& outputs,
                        const std::vector<std::string>& inputs) {
  // An exception from any output unwinds through the writer, so nothing is committed: a failure at
  // the third output also drops the two already written.
  ToolOutputWriter writer(dir, inputs);
  for (const ToolOutput& output : outputs) {
    writer.stage(output.name);
    writer.write(output.name, output.text);
  }
  writer.commit();
}

}  // namespace grelha
