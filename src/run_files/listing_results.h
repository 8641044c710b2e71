// The results of the load cases as a run's listing file prints them, read
// back for the report: per case the displacements of every node, the end
// forces of every bar, the nodal resultants, the equilibrium check when the
// listing has one and the stations of the bars it prints them for, each as
// its printed text.  The lines are found and cut by the very layouts the
// results phase writes them with; a listing that does not read as the
// results of the grid's cases is fatal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace grelha {

inline constexpr int kListingUnit = 3;  // as the analysis numbers its units

struct PrintedStations {
  int32_t bar = 0;
  long record = 0;  // the listing record of its first station
  // Per station 0/10 to 10/10: shear, bending moment, torque.
  std::array<std::array<std::string, 3>, 11> values;
};

struct PrintedCase {
  std::string case_name;                                  // 8 characters
  std::vector<std::array<std::string, 3>> displacements;  // node n at n - 1: Z, rot X, rot Y
  std::vector<std::array<std::string, 6>> end_forces;     // bar b at b - 1: V1 M1 T1 V2 M2 T2
  std::vector<std::array<std::string, 3>> resultants;     // node n at n - 1: Fz, Mx, My
  long resultants_record = 0;                             // the record of node 1's line
  bool has_equilibrium = false;
  // Sum of the reactions, sum of the transverse loads, percent error.
  std::array<std::string, 3> equilibrium;
  long equilibrium_record = 0;  // the record of the reactions' line
  std::vector<PrintedStations> stations;
};

// The results of the cases named (8 characters each, in file order) for a
// grid of the name (20 characters) and counts given, from the listing's
// text (read once by the caller, run_files/finished_run.h); `path` names
// it in messages.
std::vector<PrintedCase> parse_listing_results(const std::string& text, const std::string& path,
                                               const std::vector<std::string>& case_names,
                                               const std::string& grid_name, int32_t node_count,
                                               int32_t bar_count);

}  // namespace grelha
