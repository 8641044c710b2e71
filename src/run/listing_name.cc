// The listing file name rule.
#include "run/listing_name.h"

#include <algorithm>

#include "platform/file_system.h"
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

namespace grelha {

std::string data_name_field(const std::string& data_name) {
  std::string field = data_name.substr(0, kDataFileNameLength);
  field.resize(kFileNameWidth, ' ');
  return field;
}

std::string listing_path_of(const std::string& data_path) {
  // The folder kept as it was typed, separators and all.
  size_t name = platform::path_root_length(data_path);
  for (size_t k = name; k < data_path.size(); ++k) {
    if (platform::is_path_separator(data_path[k])) name = k + 1;
  }
  return data_path.substr(0, name) +
         trimmed_name(listing_file_name(data_name_field(data_path.substr(name))));
}

}  // namespace grelha
