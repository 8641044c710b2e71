// A whole run on arbitrary data, in the current directory: the bytes are
// the data file, the dialogue is answered (listing on the screen or in the
// file and the diagram choice taken from the input's length), and the run
// goes through the driver as the program's main does.  Whatever the data,
// the run ends normally with the time line last, or with one printable
// fatal line and no time line; either way no work file is left and nothing
// but plain files appears.  Shared by the fuzzer and the test that replays
// the crashers kept in tests/cases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/run_driver.h"
#include "run/run_io.h"

namespace grelha::fuzz {

// Inputs are kept small, and so are the models: the tables are sized by
// the numbers in columns 5 to 14 (the pre-scan's node and bar fields, and
// the first and last members of every series), so bounding those bounds
// every table, every series and the band.
inline constexpr size_t kLargestInput = 4096;
inline constexpr long kLargestNumber = 60;

// Columns first..first+4 read as the pre-scan reads an I5 field; true when
// they hold an integer beyond the bound.  A field that is not an integer
// is left to the program (it ends the run with a diagnostic).
inline bool number_too_large(std::string_view record, size_t first) {
  std::string digits;
  for (size_t c = first; c < first + 5 && c < record.size(); ++c) {
    if (record[c] != ' ') digits += record[c];
  }
  size_t k = 0;
  if (k < digits.size() && (digits[k] == '+' || digits[k] == '-')) ++k;
  if (k == digits.size()) return false;
  long value = 0;
  for (; k < digits.size(); ++k) {
    if (digits[k] < '0' || digits[k] > '9') return false;
    value = value * 10 + (digits[k] - '0');
  }
  return value > kLargestNumber;
}

inline bool small_model(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view record = text.substr(start, end - start);
    if (number_too_large(record, 4) || number_too_large(record, 9)) return false;
    start = end + 1;
  }
  return true;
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
  int status = -1;
  std::ostringstream errors;
  std::string console;
  {
    RunIo io(answers);
    status = run_program(io, errors);
    console = io.console.contents();
  }
  // The diagnostic without its line end.
  std::string fatal_message = errors.str();
  if (!fatal_message.empty() && fatal_message.back() == '\n') fatal_message.pop_back();

  std::string fault;
  if (status == 0) {
    if (!fatal_message.empty()) fault = "status 0 with a diagnostic";
    else if (!ends_with_time_line(console)) fault = "normal end without the time line last";
  } else if (status == 1) {
    // Errors in the data: the normal end, and one line that counts them.
    if (!printable_line(fatal_message)) {
      fault = "error count not one printable line: " + fatal_message;
    } else if (fatal_message.rfind("grelha: ", 0) != 0) {
      fault = "error count without the program name";
    } else if (!ends_with_time_line(console)) {
      fault = "data errors without the time line last";
    }
  } else if (status == 2) {
    if (!printable_line(fatal_message)) fault = "diagnostic not one printable line: " + fatal_message;
    else if (fatal_message.rfind("grelha: ", 0) != 0) fault = "diagnostic without the program name";
    else if (ends_with_time_line(console)) fault = "time line before a fatal end";
  } else {
    fault = "exit status " + std::to_string(status);
  }
  for (const fs::directory_entry& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (fault.empty() && (name == "CG1.ARQ" || name == "CAR.ARQ" || name == "ESF.ARQ" ||
                          name == "DES.ARQ")) {
      fault = "work file left: " + name;
    }
    if (fault.empty() && (name == "GRELHA.LCK" || name.find(".grelha-") != std::string::npos)) {
      fault = "lock file or temporary left: " + name;
    }
    if (fault.empty() && !e.is_regular_file()) fault = "not a plain file: " + name;
    std::error_code ec;
    fs::remove_all(e.path(), ec);
  }
  return fault;
}

}  // namespace grelha::fuzz
