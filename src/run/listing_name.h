// The name of a run's listing file, made from its data file's name, which
// grelha uses to write the listing and grelha-svg to find it.
#pragma once

#include <string>

namespace grelha {

// The listing file name built in place from the data file name (14
// characters in, 14 out): VIGA.DAT and VIGA give VIGA.L.
std::string listing_file_name(const std::string& file_name);

}  // namespace grelha
