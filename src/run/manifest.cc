// The manifest's text: one item a line, a keyword and fields separated by
// single blanks, names last.  In a name every byte up to the blank, the
// double quote, the backslash and DEL is written as \xHH, so that a name
// is always one field; an empty name is written "".
#include "run/manifest.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <istream>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/file_system.h"
#include "platform/local_time.h"
#include "platform/streams.h"
#include "run/directory_lock.h"
#include "run/fatal_error.h"
#include "run/sha256.h"

namespace grelha {
namespace {

// Turns a Manifest into lines of text and back, and computes the sizes and hashes it carries.
// write_manifest puts the lines in a fixed order and read_manifest asks for them in that same
// order through a ManifestParser, so a change to one needs the same change to the other. The
// parser holds one line at a time: peek shows it, next takes it, and the field readers check its
// parts. Damage ends in a FatalError with the record number, which manifests_in catches to pass
// over the file. digest_file and digest_files report an unreadable file by an empty optional
// instead.
constexpr const char* kHeader = "grelha-manifest 1";

std::string escaped(const std::string& name) {
  // A name that really is two double quotes is written \x22\x22, so the bare "" stands for the
  // empty name alone.
  if (name.empty()) return "\"\"";
  std::string out;
  for (char c : name) {
    // Char may be signed: without the cast the bytes from 0x80 up, as in UTF-8 letters, would be
    // negative, pass the test for at most 0x20 and be escaped.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == '"' || u == '\\' || u == 0x7f) {
      out += hex_escape(u);
    } else {
      out += c;
    }
  }
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An empty line gives one empty field, so callers may look at element 0 unchecked. Two blanks in a
// row give an empty field between them, which then counts as a field.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t blank = line.find(' ', start);
    fields.push_back(line.substr(start, blank - start));
    if (blank == std::string::npos) return fields;
    start = blank + 1;
  }
}

std::string digest_fields(const FileDigest& d) { return std::to_string(d.size) + " " + d.sha256; }

enum class Line { kRead, kEnd, kTooLong };

// The next line of `in` without its line feed (a last line may lack one),
// taken a character at a time so that a line past kLongestManifestLine
// is refused before it takes memory.
Line next_line(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return line.empty() ? Line::kEnd : Line::kRead;
    }
    if (c == '\n') return Line::kRead;
    if (line.size() == kLongestManifestLine) return Line::kTooLong;
    line += static_cast<char>(c);
  }
}

// An input buffer over a C stream, so that a file opened by
// platform::open_regular_file (which never waits on a FIFO) reads as an
// istream.  It closes the stream.
class StdioInput : public std::streambuf {
 public:
  explicit StdioInput(std::FILE* file) : file_(file) {}
  ~StdioInput() override { std::fclose(file_); }
  StdioInput(const StdioInput&) = delete;
  StdioInput& operator=(const StdioInput&) = delete;

 protected:
  int_type underflow() override {
    const size_t n = std::fread(buffer_, 1, sizeof buffer_, file_);
    if (n == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(buffer_[0]);
  }

 private:
  std::FILE* file_;
  char buffer_[1 << 12];
};

// Reads the lines of one manifest, with the record number for messages.
class ManifestParser {
 public:
  ManifestParser(std::istream& in, const std::string& file_name) : in_(in), file_name_(file_name) {}

  // The next line split into fields: the keyword and `count` more.
  std::vector<std::string> next(const char* keyword, size_t count) {
    std::vector<std::string> f = peek();
    if (f[0] != keyword) bad(std::string("'") + keyword + "' expected");
    if (f.size() != count + 1) bad("wrong number of fields");
    taken_ = true;
    return f;
  }
  // The fields of the next line without taking it.
  const std::vector<std::string>& peek() {
    if (taken_) {
      std::string line;
      do {
        const Line got = next_line(in_, line);
        if (got == Line::kEnd) {
          fatal(0, file_name_, record_ + 1, "the manifest ends before its 'end' line");
        }
        ++record_;
        if (got == Line::kTooLong) {
          bad("a line longer than " + std::to_string(kLongestManifestLine) + " characters");
        }
        fields_ = fields_of(line);
        // Lines of keywords this reader does not know are for other tools.
      } while (!known(fields_[0]));
      taken_ = false;
    }
    return fields_;
  }

  std::string name(const std::string& field) {
    if (field == "\"\"") return "";
    std::string out;
    for (size_t k = 0; k < field.size(); ++k) {
      if (field[k] != '\\') {
        out += field[k];
        continue;
      }
      // In A\x20B the backslash is at k = 1, the digits give 2 * 16 + 0 = 32, a blank, and k moves
      // to the last digit so that the loop goes on with B. An escape cut short by the end of the
      // field is refused before its digits are looked at.
      if (k + 3 >= field.size() || field[k + 1] != 'x' || hex_value(field[k + 2]) < 0 ||
          hex_value(field[k + 3]) < 0) {
        bad("damaged name '" + field + "'");
      }
      out += static_cast<char>(hex_value(field[k + 2]) * 16 + hex_value(field[k + 3]));
      k += 3;
    }
    return out;
  }
  // A whole number from low to high: at most 18 digits, a minus sign
  // before them only where low is negative.  A value out of range is
  // refused, not cut down to what its field holds.
  long long number(const std::string& field, long long low, long long high) {
    // With low 0 the sign stays 0, and the minus of -812 fails the digits test. With a negative
    // low a lone minus has size 1, equal to sign, and is refused as having no digits.
    const size_t sign = !field.empty() && field[0] == '-' && low < 0 ? 1 : 0;
    if (field.size() == sign || field.size() - sign > 18 ||
        field.find_first_not_of("0123456789", sign) != std::string::npos) {
      bad("'" + field + "' is not a number");
    }
    // Cannot throw: there are 1 to 18 digits, and 999999999999999999 is below 2^63. An exception
    // of std::stoll would not be a FatalError and would escape the catch in manifests_in.
    const long long value = std::stoll(field);
    if (value < low || value > high) {
      bad("'" + field + "' is not a number from " + std::to_string(low) + " to " +
          std::to_string(high));
    }
    return value;
  }
  int32_t int32(const std::string& field) {
    return static_cast<int32_t>(number(field, INT32_MIN, INT32_MAX));
  }
  FileDigest digest(const std::string& size, const std::string& sha) {
    FileDigest d;
    d.size = static_cast<uint64_t>(number(size, 0, LLONG_MAX));
    // Capitals are refused: FileDigest compares hashes as text, so the same hash in capitals would
    // count as different.
    if (sha.size() != 64 || sha.find_first_not_of("0123456789abcdef") != std::string::npos) {
      bad("'" + sha + "' is not a SHA-256 hash");
    }
    d.sha256 = sha;
    return d;
  }
  bool yes_no(const std::string& field) {
    if (field != "S" && field != "N") bad("'" + field + "' is neither S nor N");
    return field == "S";
  }
  [[noreturn]] void bad(const std::string& what) { fatal(0, file_name_, record_, what); }

 private:
  static bool known(const std::string& keyword) {
    for (const char* k : {"data", "answer-data-file", "answer-listing-unit",
                          "answer-consistency-reports", "answer-annul-diagrams", "listing", "case",
                          "side", "table", "status", "program", "date", "end"}) {
      if (keyword == k) return true;
    }
    return false;
  }

  std::istream& in_;
  std::string file_name_;
  long record_ = 1;  // the header
  std::vector<std::string> fields_;
  bool taken_ = true;
};

}  // namespace

std::optional<FileDigest> digest_file(const std::string& path) {
  // Regular files only: a pipe would block the reader, a device such as
  // /dev/zero never end.
  std::FILE* file = platform::open_regular_file(path);
  if (file == nullptr) return std::nullopt;
  Sha256 hash;
  FileDigest d;
  std::vector<char> buffer(1 << 16);
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    hash.update(buffer.data(), n);
    d.size += static_cast<uint64_t>(n);
  }
  // fread returns 0 at the end and on an error alike. Only ferror tells them apart, and it must be
  // asked before the file is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  d.sha256 = hash.finish_hex();
  return d;
}

std::vector<std::optional<FileDigest>> digest_files(const std::vector<std::string>& paths) {
  std::vector<std::optional<FileDigest>> digests(paths.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < paths.size(); k = next++) digests[k] = digest_file(paths[k]);
  };
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < std::min(cores, paths.size()); ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had (a process limit, no memory for a
      // stack): the files are hashed by fewer, with the same digests.
      break;
    }
  }
  work();
  for (std::thread& t : helpers) t.join();
  return digests;
}

void write_manifest(std::ostream& out, const Manifest& m) {
  out << kHeader << "\n";
  out << "data " << digest_fields(m.data.digest) << " " << escaped(m.data.name) << "\n";
  out << "answer-data-file " << escaped(m.data_answer) << "\n";
  out << "answer-listing-unit " << m.listing_unit << "\n";
  out << "answer-consistency-reports " << (m.consistency_reports ? "S" : "N") << "\n";
  out << "answer-annul-diagrams " << (m.diagrams_annulled ? "S" : "N") << "\n";
  if (m.listing) {
    out << "listing " << digest_fields(*m.listing) << " " << escaped(m.listing_name) << "\n";
  } else {
    out << "listing screen " << escaped(m.listing_name) << "\n";
  }
  for (const ManifestCase& c : m.cases) {
    out << "case " << c.number << " " << escaped(c.name) << "\n";
    for (const ManifestFile& f : c.side_files) {
      out << "side " << digest_fields(f.digest) << " " << escaped(f.name) << "\n";
    }
    for (const ManifestFile& f : c.tables) {
      out << "table " << digest_fields(f.digest) << " " << escaped(f.name) << "\n";
    }
  }
  out << "status " << m.exit_status << "\n";
  if (!m.program.empty()) {
    out << "program " << escaped(m.program) << " " << escaped(m.program_version) << "\n";
  }
  out << "date " << m.date << "\n";
  out << "end\n";
}

bool looks_like_manifest(std::istream& in) {
  std::string line;
  return next_line(in, line) == Line::kRead && line == kHeader;
}

Manifest read_manifest(std::istream& in, const std::string& file_name) {
  if (!looks_like_manifest(in)) fatal(0, file_name, 1, "not a grelha manifest");
  ManifestParser p(in, file_name);
  Manifest m;
  std::vector<std::string> f = p.next("data", 3);
  m.data = {p.name(f[3]), p.digest(f[1], f[2])};
  m.data_answer = p.name(p.next("answer-data-file", 1)[1]);
  m.listing_unit = p.int32(p.next("answer-listing-unit", 1)[1]);
  m.consistency_reports = p.yes_no(p.next("answer-consistency-reports", 1)[1]);
  m.diagrams_annulled = p.yes_no(p.next("answer-annul-diagrams", 1)[1]);
  if (p.peek().size() == 3 && p.peek()[1] == "screen") {
    m.listing_name = p.name(p.next("listing", 2)[2]);
  } else {
    f = p.next("listing", 3);
    m.listing_name = p.name(f[3]);
    m.listing = p.digest(f[1], f[2]);
  }
  while (p.peek()[0] == "case") {
    f = p.next("case", 2);
    ManifestCase c;
    c.number = p.int32(f[1]);
    c.name = p.name(f[2]);
    while (p.peek()[0] == "side") {
      f = p.next("side", 3);
      c.side_files.push_back({p.name(f[3]), p.digest(f[1], f[2])});
    }
    while (p.peek()[0] == "table") {
      f = p.next("table", 3);
      c.tables.push_back({p.name(f[3]), p.digest(f[1], f[2])});
    }
    m.cases.push_back(std::move(c));
  }
  m.exit_status = p.int32(p.next("status", 1)[1]);
  if (p.peek()[0] == "program") {
    f = p.next("program", 2);
    m.program = p.name(f[1]);
    m.program_version = p.name(f[2]);
  }
  m.date = p.next("date", 1)[1];
  p.next("end", 0);
  return m;
}

const ManifestFile* find_side_file(const Manifest& m, const std::string& name) {
  for (const ManifestCase& c : m.cases) {
    for (const ManifestFile& f : c.side_files) {
      if (platform::same_file_name(f.name, name)) return &f;
    }
  }
  return nullptr;
}

std::string manifest_path(const std::string& data_path) {
  const size_t slash = data_path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : data_path.substr(0, slash + 1);
  const std::string base = data_path.substr(dir.size());
  size_t stem = std::min<size_t>(base.size(), 8);
  for (size_t k = 0; k < stem; ++k) {
    if (base[k] == ' ' || base[k] == '.') {
      stem = k;
      break;
    }
  }
  return dir + base.substr(0, stem) + ".MAN";
}

std::vector<ManifestInDirectory> manifests_in(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<ManifestInDirectory> found;
  std::error_code ec;
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".MAN") continue;
    std::FILE* file = platform::open_regular_file(platform::narrow_name(p));
    if (file == nullptr) continue;
    StdioInput buffer(file);
    std::istream in(&buffer);
    try {
      // Named as the run names its own files: path_in, the directory as given.
      const std::string name = path_in(dir, platform::narrow_name(p.filename()));
      Manifest m = read_manifest(in, name);
      found.push_back({name, std::move(m)});
    } catch (const FatalError&) {
      // Not a manifest, or a damaged one: it names nothing for certain.
    }
  }
  return found;
}

std::string utc_date_now() {
  const std::time_t now = std::time(nullptr);
  const std::tm utc = platform::utc_time(now);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace grelha
