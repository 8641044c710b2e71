// An output unit: the console, the listing file, or (in tests) a string.
// Every record ends with CR LF.  A write failure is fatal and names the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace grelha {

class OutputWrites;

class OutputUnit {
 public:
  // A unit that collects what it is given in memory (tests).
  OutputUnit(int unit, std::string name);
  // A unit that writes to an open stream it does not own (standard output).
  OutputUnit(int unit, std::string name, std::FILE* stream);
  ~OutputUnit();
  OutputUnit(const OutputUnit&) = delete;
  OutputUnit& operator=(const OutputUnit&) = delete;

  // Creates the file, or rewrites it from its start.  Fatal on failure.
  // The messages name the file `name` (a temporary stands for the file it
  // will replace), or `path` when no name is given.
  void open_file(const std::string& path, const std::string& name = "");
  // Tells `writes` of every byte written to the file opened from here on
  // (a staged output's: run/output_writes.h); null tells no one.
  void report_writes_to(OutputWrites* writes) { writes_ = writes; }

  // How the records are written.  The listing's way is the default; the
  // console of a run from the command line, whose listing goes to its
  // file, shows its progress as a script's log expects it.
  enum class Style {
    kListing,     // every record as it is, then CR LF
    kPlainLines,  // blank records and page marks ("1") left out, leading
                  // blanks dropped, each line ended by LF
    kSilent,      // nothing
  };
  void set_style(Style style) { style_ = style; }

  void write_record(std::string_view text);  // text, then CR LF
  void write_text(std::string_view text);    // text alone (a prompt)
  void flush();                              // fatal on failure
  void close();                              // flush and close the file

  int unit() const { return unit_; }
  const std::string& name() const { return name_; }
  bool is_open() const { return stream_ != nullptr || in_memory_; }
  // What an in-memory unit has received so far.
  const std::string& contents() const { return buffer_; }

 private:
  void append(std::string_view text);

  int unit_;
  std::string name_;
  std::FILE* stream_ = nullptr;
  OutputWrites* writes_ = nullptr;
  uint64_t written_ = 0;  // bytes written to the file opened
  bool owns_stream_ = false;
  bool in_memory_ = false;
  Style style_ = Style::kListing;
  std::string buffer_;
};

}  // namespace grelha
