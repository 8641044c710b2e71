// The start-up dialogue: the start-up screen, the four questions, and the
// data file and the listing file opened.  The answers become the run's
// settings, which the driver hands to the phases.
#pragma once

#include <string>

#include "run/listing_name.h"
#include "run/run_io.h"
#include "run/run_settings.h"

namespace grelha {

// Asks the four questions on the console.  The data file (unit 6) and the
// listing file (unit 3, created even when the listing goes to the screen)
// are open when it returns.  Fatal on a missing answer, a data file that
// cannot be read, a name longer than 12 characters, and a listing file
// that would be the data file itself.
RunSettings ask_run_settings(RunIo& io);

// The listing `listing` (14 characters) opened on unit 3 under a temporary
// name, and s.listing_name set to it; s.listing_unit says whether the
// listing goes to the screen.
void open_listing(RunIo& io, RunSettings& s, const std::string& listing);

}  // namespace grelha
