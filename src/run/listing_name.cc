// The listing file name rule.
#include "run/listing_name.h"

#include <algorithm>

#include "run/files_of_run.h"
#include "run/padded_name.h"

namespace grelha {

std::string listing_file_name(const std::string& file_name) {
  // The rule works on the name after its folder: sub/VIGA.DAT gives
  // sub/VIGA.L, beside the data file.
  const size_t slash = trimmed_name(file_name).rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::string name = file_name;
  name.resize(std::max(name.size(), base + 12), ' ');
  size_t p = base + 8;  // position 9 of the name
  for (size_t k = base; k < base + 8; ++k) {
    if (name[k] == ' ' || name[k] == '.') {
      p = k;
      break;
    }
  }
  name[p] = '.';
  name[p + 1] = 'L';
  name[p + 2] = ' ';
  name[p + 3] = ' ';
  // Never longer than 14 characters but for blanks: the name typed has 12.
  name = trimmed_name(name);
  name.resize(kFileNameWidth, ' ');
  return name;
}

}  // namespace grelha
