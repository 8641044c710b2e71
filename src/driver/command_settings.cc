// Settings from the command line.
#include "driver/command_settings.h"

#include <filesystem>
#include <string>

#include "driver/data_directory.h"
#include "driver/dialogue.h"
#include "loading/side_file_names.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run/listing_name.h"

namespace grelha {

RunSettings command_line_settings(RunIo& io, const CommandLine& cl) {
  // With the listing in its file the console is a script's log: its
  // progress lines alone (or nothing), without the dialogue's screen.
  if (!cl.screen) {
    io.console.set_style(cl.quiet ? OutputUnit::Style::kSilent : OutputUnit::Style::kPlainLines);
  }
  const DataPath path = split_data_path(cl.data_path);
  if (path.name.empty()) fatal(kDataUnit, cl.data_path, 0, "the data file is a directory");
  enter_data_directory(path.directory, cl.data_path);
  io.open_data_file(path.name, cl.data_path);

  RunSettings s;
  // As the dialogue reads the name typed: its first 12 characters.
  s.data_name = data_name_field(path.name);
  const std::string listing = listing_file_name(s.data_name);
  // The directory checked and locked, no file of the run the data file.
  io.start_run_files(path.name, trimmed_name(listing), cl.replace);
  s.listing_unit = cl.screen ? kScreenUnit : kListingFileUnit;
  open_listing(io, s, listing);
  s.report_unit = cl.reports ? s.listing_unit : 0;
  s.diagrams_annulled = cl.no_diagrams ? 1 : 0;
  s.csv = cl.csv;
  s.csv_decimal_comma = cl.csv_comma;
  s.force_unit = cl.units.force;
  s.length_unit = cl.units.length;
  s.csv_stem = std::filesystem::path(path.name).stem().string();
  s.solver_threads = cl.threads;
  if (cl.case_prefix) s.side_file_prefix = s.csv_stem + "-";
  return s;
}

}  // namespace grelha
