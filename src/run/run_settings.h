// The settings of a run: the answers of the start-up dialogue, asked once
// by the driver and handed to every phase that writes reports.
#pragma once

#include <cstdint>
#include <string>

namespace grelha {

struct RunSettings {
  // The data file's name as typed (its first 12 characters), blank-padded
  // to 14, and the listing file's name built from it in place, 14
  // characters too (VIGA.DAT gives VIGA.L).
  std::string data_name;
  std::string listing_name;
  int32_t listing_unit = 0;       // 1: the screen; 3: the listing file
  int32_t report_unit = 0;        // consistency reports: listing_unit, or 0 for none
  int32_t diagrams_annulled = 0;  // 1: the diagram options of the bar records are ignored
  // The CSV tables of every load case, named after csv_stem (the data
  // file's own name without its extension: VIGA for VIGA.DAT).
  bool csv = false;
  std::string csv_stem;
  // --csv-comma: the tables with a semicolon and a decimal comma.
  bool csv_decimal_comma = false;
  // --units FORCE,LENGTH: the units of the tables' headings; empty: none.
  std::string force_unit;
  std::string length_unit;
  int32_t solver_threads = 0;  // threads of the solver; 0: its own choice
  // Before the name of every side file in the directory: empty, or with
  // --case-prefix csv_stem and a hyphen (side_file_names.h).
  std::string side_file_prefix;
};

}  // namespace grelha
