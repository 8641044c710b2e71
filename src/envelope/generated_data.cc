// Writing the data file of the run.
#include "envelope/generated_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "run/card_writer.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run/record_reader.h"
#include "run_files/load_case_names.h"

namespace grelha {
namespace {

// Width of the three real fields in the CBR record; it must agree with the 3F10.0 of the reader's
// format.
constexpr size_t kFieldWidth = 10;
constexpr const char kPrefixes[] = "#$%&+=@~";

// Pads on the left and never cuts: text longer than width comes back whole and would push the
// later fields out of their columns.
std::string right(const std::string& text, size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

}  // namespace

// The walk stops with FIME as the last record read, so the reader's count is the number of that
// record itself.
long loading_end_record(const std::string& data_path) {
  std::ifstream in(data_path, std::ios::binary);
  if (!in) fatal(kDataUnit, data_path, 0, "cannot open the data file");
  RecordReader data(in, kDataUnit, data_path);
  read_load_case_names(data);
  return data.record_number();
}

namespace {

// The size test comes first because the ranges below reach to begin() + 8. "#0000012" and
// "#0000012  " match, "#00000123" does not, since only blanks may follow the seventh digit.
bool generated_form(const std::string& name, char prefix) {
  return name.size() >= 8 && name[0] == prefix &&
         std::all_of(name.begin() + 1, name.begin() + 8,
                     [](char c) { return c >= '0' && c <= '9'; }) &&
         std::all_of(name.begin() + 8, name.end(), [](char c) { return c == ' '; });
}

}  // namespace

bool CaseNamer::owns(const std::string& name) const { return generated_form(name, prefix_); }

// The first free prefix in the order of kPrefixes wins, and the failure is reached only when each
// of them is taken.
CaseNamer::CaseNamer(const std::vector<std::string>& existing) {
  // A prefix is out when a case of the data file has the form of our names.
  for (const char* p = kPrefixes; *p != '\0'; ++p) {
    if (std::none_of(existing.begin(), existing.end(),
                     [&](const std::string& name) { return generated_form(name, *p); })) {
      prefix_ = *p;
      return;
    }
  }
  fatal(kDataUnit, "", 0,
        std::string("the data file's case names take every prefix of the generated cases (") +
            kPrefixes + ")");
}

// %07ld pads but does not cut: 12 gives "0000012", while a number above 9999999 would give a name
// that owns() refuses.
std::string CaseNamer::name(long number) const {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%07ld", number);
  return std::string(1, prefix_) + digits;
}

std::string bar_force_record(const BarForce& force) {
  // Ratios in [0, 1] with eight decimals: finer than a 4-byte real near 1.
  const auto ratio = [](double r) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.8f", std::clamp(r, 0.0, 1.0));
    return std::string(buffer);
  };
  // Four blanks, two five-column integers and three ten-column reals make 44 columns. The length
  // ratio goes before the start ratio, as in BarForce.
  return "    " + right(std::to_string(force.bar), 5) + right("1", 5) +
         right(card_real(force.p), kFieldWidth) + right(ratio(force.length_ratio), kFieldWidth) +
         right(ratio(force.start_ratio), kFieldWidth);
}

GeneratedData::GeneratedData(const std::string& original, long fime_record) {
  size_t at = 0;
  // Records count from 1, so record 6 means passing five line ends. If the text runs out sooner,
  // all of it goes before the cases and rest_ stays empty.
  for (long record = 1; record < fime_record && at < original.size(); ++record) {
    const size_t end = original.find('\n', at);
    at = end == std::string::npos ? original.size() : end + 1;
  }
  text_ = original.substr(0, at);
  // Without this, an unfinished last line would run into the first case's name.
  if (!text_.empty() && text_.back() != '\n') text_ += '\n';
  rest_ = original.substr(at);
}

void GeneratedData::add_case(const std::string& name, const std::vector<BarForce>& forces) {
  text_ += name + "\n";
  // A position with no force on the deck still gets its name and FIMC, so the cases keep in step
  // with the positions; only the CBR block is left out.
  if (!forces.empty()) {
    text_ += "CBR\n";
    for (const BarForce& f : forces) text_ += bar_force_record(f) + "\n";
  }
  text_ += "FIMC\n";
}

// Moves text_ out, so the object is spent after one call.
std::string GeneratedData::finish() { return std::move(text_) + rest_; }

}  // namespace grelha
