// Blank-padded file names.
#include "run/padded_name.h"

namespace grelha {

std::string trimmed_name(const std::string& padded) {
  std::string s = padded;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace grelha
