// The command grelha-svg: its arguments, the checks of the data file and
// the side files, and the writing of the pictures.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace grelha {

// args without the program name.  Writes nothing on success (the usage on
// --help); on any failure one line "grelha-svg: ..." on err and status 2,
// through the same fatal path as grelha (run/fatal_error.h).
// No picture is written unless every side file has been read and checked.
int run_svg_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace grelha
