// The name of a run's listing file, made from its data file's name, which
// grelha uses to write the listing and grelha-svg to find it.
#pragma once

#include <string>

namespace grelha {

// The listing file name built in place from the data file name (14
// characters in, 14 out): VIGA.DAT and VIGA give VIGA.L.
std::string listing_file_name(const std::string& file_name);

// A data file's name (without its folder, of any length) as the run holds
// it: its first 12 characters, the width of the name typed, blank-padded
// to 14.
std::string data_name_field(const std::string& data_name);

// The listing beside the data file `data_path` (with its folder, a name
// of any length), named as the run names it: the rule above on the
// field of its name, blanks trimmed.  obras/ponte/tabuleiro_v2.dat gives
// obras/ponte/tabuleir.L; "with space.DAT" gives "with.L  ce.D".
std::string listing_path_of(const std::string& data_path);

}  // namespace grelha
