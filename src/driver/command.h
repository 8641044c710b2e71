// The program as it is started: the arguments read, then the four
// questions (no argument), a run on the data file given, the help or the
// version.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "run/run_io.h"

namespace grelha {

// Runs what the arguments (after the program name) ask for on the units of
// io; --help and --version write to out, the end-of-run lines and every
// failure go to err.  Returns the exit status: a mistake in the arguments
// is one line and the usage hint on err, status 2.
int run_command(RunIo& io, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err);

}  // namespace grelha
