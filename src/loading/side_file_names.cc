// The names of the side files of a load case.
#include "loading/side_file_names.h"

#include "platform/file_system.h"
#include "run/files_of_run.h"

namespace grelha {

std::string side_file_stem(const std::string& case_name) {
  std::string name;
  for (size_t k = 0; k < 8 && k < case_name.size() && case_name[k] != ' '; ++k) {
    const char c = case_name[k];
    // A path separator would put the file elsewhere; a NUL would cut the
    // name short, the REA and PLO names to one and the same file; Windows
    // names hold still fewer characters.
    name += (c == '\\' || !platform::can_stand_in_file_name(c)) ? '_' : c;
  }
  return name;
}

std::string side_file_name(const std::string& case_name, const char* extension) {
  std::string name = side_file_stem(case_name);
  name += '.';
  name += extension;
  name.resize(kFileNameWidth, ' ');
  return name;
}

std::string side_file_in_directory(const std::string& prefix, const std::string& name) {
  return prefix + trimmed_name(name);
}

}  // namespace grelha
