// The data file grelha analyses for the tool: the engineer's data file
// unchanged up to the record "FIME" that ends its load cases, then one load
// case per vehicle position (CBR records of load type 1), then "FIME" and
// whatever followed it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "envelope/vehicle_positions.h"

namespace grelha {

// The record number of the "FIME" that ends the load cases, found by the
// program's own walk of the loading section.  Fatal as in the analysis
// when the file ends before it.
long loading_end_record(const std::string& data_path);

// Names for the generated cases, a prefix and seven digits, the prefix one
// for which no case of the data file (its side files' name given) has a
// name of that form, so that no side file of the run is shared.
class CaseNamer {
 public:
  explicit CaseNamer(const std::vector<std::string>& existing_case_names);
  std::string name(long number) const;  // number from 1, at most 9999999
  // True for a name of that form (8 characters, blank-padded or not).
  bool owns(const std::string& name) const;

 private:
  char prefix_ = '#';
};

// The CBR data record of one force: "(A4,2I5,3F10.0)".
std::string bar_force_record(const BarForce& force);

// Writes the data file: the lines of `original` before record fime_record,
// then the cases, then the rest of `original`.
class GeneratedData {
 public:
  GeneratedData(const std::string& original, long fime_record);
  void add_case(const std::string& name, const std::vector<BarForce>& forces);
  // The whole text; add no case after it.
  std::string finish();

 private:
  std::string text_;
  std::string rest_;
};

}  // namespace grelha
