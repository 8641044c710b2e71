// The settings of a run started as `grelha [options] DATAFILE`: what the
// four answers would have been, from the options, with the data file's
// directory made the current one so that every output lands beside it.
#pragma once

#include "driver/command_line.h"
#include "run/run_io.h"
#include "run/run_settings.h"

namespace grelha {

// Enters the data file's directory, opens the data file (unit 6) and the
// listing (unit 3, named from the data file's own name by the rule of the
// dialogue), and returns the settings.  Fatal as the dialogue is on a data
// file that cannot be read and a listing that would be the data file; the
// messages name the data file by the path given.
RunSettings command_line_settings(RunIo& io, const CommandLine& cl);

}  // namespace grelha
