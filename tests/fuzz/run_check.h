// A whole run on arbitrary data, in the current directory: the bytes are
// the data file, the dialogue is answered (listing on the screen or in the
// file and the diagram choice taken from the input's length), and the run
// goes through the driver as the program's main does.  Whatever the data,
// the run ends normally with the time line last and no NaN or Inf in its
// results, or with one printable fatal line and no time line; either way
// no work file is left, nothing stays on the signal cleanup list and
// nothing but plain files appears.  Shared by the fuzzer and the test
// that replays the crashers kept in tests/cases.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run_driver.h"
#include "geometry/geometry_reading.h"
#include "run/fatal_error.h"
#include "run/run_io.h"
#include "run/signal_cleanup.h"
#include "run/temporary_names.h"
#include "solver/band_matrix.h"

namespace grelha::fuzz {

// Inputs are kept small, and so is the work a run does on them; the
// numbers themselves may be anything the I5 fields hold, so that large
// node and bar numbers, the band-size check and the wide-number edit are
// fuzzed too.  What is bounded is what the run does with them:
// - the members of the generated series: a record's first and last
//   numbers (columns 5-9 and 10-14 in every generated command) give at most
//   |last - first| + 1 members, a NOGP pair that times the span to the
//   second record's first number;
// - the tables times the load cases: every case writes and reports every
//   node and bar;
// - the stiffness band, from the geometry read as the program reads it:
//   its terms and the work of its reduction (a band beyond the machine's
//   memory is refused by the program before anything is allocated, and is
//   fuzzed).
inline constexpr size_t kLargestInput = 4096;
inline constexpr long kLargestSeriesWork = 50000;
inline constexpr long kLargestTableWork = 300000;
inline constexpr uint64_t kLargestBandTerms = 2000000;
inline constexpr uint64_t kLargestReduction = 50000000;

// Columns first..first+4 read as an I5 field is read; 0 when they hold no
// integer (such a field ends the run with a diagnostic anyway).
inline long field_value(std::string_view record, size_t first) {
  std::string digits;
  for (size_t c = first; c < first + 5 && c < record.size(); ++c) {
    if (record[c] != ' ') digits += record[c];
  }
  size_t k = 0;
  bool negative = false;
  if (k < digits.size() && (digits[k] == '+' || digits[k] == '-')) negative = digits[k++] == '-';
  long value = 0;
  for (; k < digits.size(); ++k) {
    if (digits[k] < '0' || digits[k] > '9') return 0;
    value = value * 10 + (digits[k] - '0');
  }
  return negative ? -value : value;
}

inline std::vector<std::string_view> records_of(std::string_view text) {
  std::vector<std::string_view> records;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    records.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return records;
}

inline std::string_view label_of(std::string_view record) { return record.substr(0, 4); }
inline bool blank_label(std::string_view record) {
  return label_of(record).find_first_not_of(' ') == std::string_view::npos;
}

// The members a record can generate: |last - first| + 1, a last of 0
// standing for the first.
inline long series_span(std::string_view record) {
  const long first = field_value(record, 4), last = field_value(record, 9);
  return last == 0 ? 1 : std::labs(last - first) + 1;
}

// An upper bound of the series members of the whole file, whatever section
// a record belongs to.
inline long series_work(const std::vector<std::string_view>& records) {
  long work = 0;
  bool nogp = false;
  for (size_t k = 0; k < records.size(); ++k) {
    const std::string_view r = records[k];
    if (!blank_label(r)) nogp = label_of(r) == "NOGP";
    long members = series_span(r);
    if (nogp && blank_label(r) && k + 1 < records.size()) {
      // A pair: rows from this record's first number to the next one's.
      members *= std::labs(field_value(records[k + 1], 4) - field_value(r, 4)) + 1;
      ++k;
    }
    work += members;
    if (work > kLargestSeriesWork) return work;
  }
  return work;
}

// At most one load case for every two records after "FIMG" (a name and
// the record that ends it), plus one.
inline long load_case_bound(const std::vector<std::string_view>& records) {
  for (size_t k = 0; k < records.size(); ++k) {
    if (label_of(records[k]) == "FIMG") return static_cast<long>(records.size() - k) / 2 + 1;
  }
  return 1;
}

// Whether a run on the text stays within the bounds.  The geometry is
// read quietly by the program's own reading once the series are known to
// be few.
inline bool small_model(const std::string& text) {
  const std::vector<std::string_view> records = records_of(text);
  if (series_work(records) > kLargestSeriesWork) return false;
  std::istringstream no_console;
  RunIo io(no_console);
  io.use_data_text(text, "F.DAT");
  try {
    const GeometryReading g = read_geometry(io, 0, 0);
    const long tables = static_cast<long>(g.state.tables.node_count) + g.state.tables.bar_count;
    if ((load_case_bound(records) + 1) * tables > kLargestTableWork) return false;
    if (g.end != ReadingEnd::kFimg || g.state.error_count > 0) return true;
    const uint64_t terms = band_term_count(g.counts.equation_count, g.counts.band_width);
    if (terms * sizeof(double) > physical_memory_bytes()) return true;  // refused unallocated
    const uint64_t reduction = terms * static_cast<uint64_t>(g.counts.band_width);
    return terms <= kLargestBandTerms && reduction <= kLargestReduction;
  } catch (const FatalError&) {
    return true;  // the run ends at the same failure
  }
}

inline bool printable_line(const std::string& s) {
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
  }
  return !s.empty();
}

// The console (which may carry the listing, and so any text of the data
// file) ends with the time line: "(/,/,5X,'TEMPO TOTAL DE PROCESSAMENTO = ',
// I2,':',I2,':',F5.2)", eleven columns of time.
inline bool ends_with_time_line(const std::string& console) {
  const std::string head = "\r\n\r\n     TEMPO TOTAL DE PROCESSAMENTO = ";
  const size_t at = console.rfind(head);
  return at != std::string::npos && console.size() == at + head.size() + 11 + 2 &&
         console.compare(console.size() - 2, 2, "\r\n") == 0;
}

// The result reports hold numbers only, apart from the case headings and
// the progress lines, which carry the case and grid names: a NaN or an
// Inf there is an overflow the check of the results missed.  They start at
// the title line of the first displacement report (the same words in the
// project line of the data file start nothing).
inline bool results_hold_non_finite(const std::string& text) {
  const std::string title = "\r\n     DESLOCAMENTOS NODAIS\r\n";
  size_t start = text.find(title);
  while (start != std::string::npos && start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    std::string upper = line;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find("CARREGAMENTO") == std::string::npos &&
        (line.find("NaN") != std::string::npos || line.find("Inf") != std::string::npos)) {
      return true;
    }
    start = end + 2;
  }
  return false;
}

// "" when every property held (or the input was out of bounds), otherwise
// what went wrong.  The current directory is emptied afterwards.
inline std::string check_run(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (size > kLargestInput || !small_model(text)) return "";
  {
    std::ofstream out("F.DAT", std::ios::binary);
    out << text;
  }
  const bool screen = (size & 1) != 0;
  const bool annul = (size & 2) != 0;
  std::istringstream answers(std::string("F.DAT\n") + (screen ? "1" : "") + "\nS\n" +
                             (annul ? "S" : "N") + "\n");
  const size_t listed_before = cleanup_list_use().listed;
  int status = -1;
  std::ostringstream errors;
  std::string console;
  std::string listing;
  {
    RunIo io(answers);
    status = run_program(io, errors);
    console = io.console.contents();
    listing = io.listing.contents();
  }
  // The diagnostic without its line end.
  std::string fatal_message = errors.str();
  if (!fatal_message.empty() && fatal_message.back() == '\n') fatal_message.pop_back();

  // Status 1 (data errors, an unsolvable matrix, results that are not
  // finite) ends the run normally as well, with one line that counts the
  // errors; status 0, the reports being on, with none.
  std::string fault;
  if (status == 0 || status == 1) {
    if (status == 0 && !fatal_message.empty()) {
      fault = "status 0 with a diagnostic";
    } else if (status == 1 &&
               (!printable_line(fatal_message) || fatal_message.rfind("grelha: ", 0) != 0)) {
      fault = "error count not one printable line of the program: " + fatal_message;
    } else if (!ends_with_time_line(console)) {
      fault = "normal end without the time line last";
    } else if (results_hold_non_finite(console) || results_hold_non_finite(listing)) {
      fault = "NaN or Inf in the results";
    }
  } else if (status == 2) {
    if (!printable_line(fatal_message))
      fault = "diagnostic not one printable line: " + fatal_message;
    else if (fatal_message.rfind("grelha: ", 0) != 0)
      fault = "diagnostic without the program name";
    else if (ends_with_time_line(console))
      fault = "time line before a fatal end";
  } else {
    fault = "exit status " + std::to_string(status);
  }
  // A path the run left listed would be removed by a later signal.
  if (fault.empty() && cleanup_list_use().listed != listed_before) {
    fault = "paths left on the signal cleanup list";
  }
  for (const fs::directory_entry& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (fault.empty() &&
        (name == "CG1.ARQ" || name == "CAR.ARQ" || name == "ESF.ARQ" || name == "DES.ARQ")) {
      fault = "work file left: " + name;
    }
    // A temporary by its whole form: a case may be named ".grelha-0X30",
    // whose side files hold that mark but are no temporaries.
    if (fault.empty() && (name == "GRELHA.LCK" || temporary_owner(name))) {
      fault = "lock file or temporary left: " + name;
    }
    if (fault.empty() && !e.is_regular_file()) fault = "not a plain file: " + name;
    std::error_code ec;
    fs::remove_all(e.path(), ec);
  }
  return fault;
}

}  // namespace grelha::fuzz
