// The start-up dialogue: the start-up screen, the four questions, the data
// file and the listing file opened, the clock read after the last answer,
// the banner, and the three heading records of the data file.
#pragma once

#include <cstdint>
#include <string>

#include "run/clock.h"
#include "run/run_io.h"

namespace grelha {

struct RunSettings {
  std::string file_name;  // 14 characters: the listing file name, built in place
  int32_t listing_unit = 0;
  int32_t report_unit = 0;
  int32_t diagrams_annulled = 0;
};

struct Headings {
  std::string project;    // 60 characters
  std::string client;     // 60 characters
  std::string grid_name;  // 20 characters
};

// Steps 1 to 12: questions, files, clock, progress line and banner.
RunSettings run_start_up_dialogue(RunIo& io, ClockTime& start_time);

// Steps 13 to 15: the option records skipped, then project, client and
// grid name.  The PROJETO/CLIENTE lines go to the report unit on the first
// reading only.
Headings read_headings(RunIo& io, int32_t report_unit, bool first_reading);

// The listing file name built in place from the data file name (14
// characters in, 14 out): VIGA.DAT and VIGA give VIGA.L.
std::string listing_file_name(const std::string& file_name);

}  // namespace grelha
