// One load case as the report shows it: the results of the side files and
// of the listing, checked against each other (the listing must print the
// resultants, their sum and the stations exactly as the side files hold
// them, or they are not of one run), and the extremes of the case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/units.h"
#include "run_files/case_results.h"
#include "run_files/grid_plan.h"
#include "run_files/listing_results.h"

namespace grelha {

// The largest or the smallest value of a quantity, where it is.
struct ExtremeEntry {
  std::string value;  // as the listing prints it; empty when nothing was found
  int32_t item = 0;   // the node or the bar
  int station = -1;   // from 0 (0/10) to 10 (10/10); -1 for a node
};

struct ExtremeRow {
  std::string quantity;  // the listing's column heading: "DESLOC Z", "M FLETOR"
  Dimension unit;
  bool by_bar = false;  // bar and station, else node
  ExtremeEntry largest;
  ExtremeEntry smallest;
  int unprinted = 0;  // values printed as asterisks, left out of the search
};

struct CaseReport {
  std::string case_name;  // 8 characters
  std::string base_name;  // the case's part of its side files' names
  std::string rea_file;   // the side files as the run named them
  std::string plo_file;
  // The printed texts of every station of every bar (bar b at b - 1, 11
  // rows of shear, bending moment, torque), with the station line's edits.
  std::vector<std::array<std::array<std::string, 3>, 11>> stations;
  // Every node's resultant with the resultant line's edits.
  std::vector<std::array<std::string, 3>> resultants;
  // Displacements Z, X, Y; shear, bending moment, torque; the force Z at
  // the supported nodes.
  std::vector<ExtremeRow> extremes;
  std::string reaction_sum;  // the listing's F13.3 of the sum of the force Z
};

// The report of one case; fatal (unit 3, the listing) when the listing
// and the side files disagree.  Ties go to the first node, or bar and
// station, in the listing's order.
CaseReport make_case_report(const GridPlan& plan, const CaseResults& results,
                            const PrintedCase& printed, const std::string& listing_path);

}  // namespace grelha
