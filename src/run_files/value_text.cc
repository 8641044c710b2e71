// Texts and values of the pictures.
#include "run_files/value_text.h"

#include <cstdio>

namespace grelha {

std::string trimmed_text(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // A text that is empty or all blanks stops here, so npos never enters the length sum below.
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string format_value(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  std::string s(buffer);
  // Testing the printed text catches -0.0004 as well as a true -0.0.
  if (s == "-0.000") s = "0.000";
  return s;
}

}  // namespace grelha
