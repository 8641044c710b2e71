// One load case of the results phase computed whole before anything of it
// is written: its inputs read from the work files and its side files, and
// every number its reports print (displacements, bar end forces, forces
// along bars, nodal resultants, the reaction sum).  The reports print it;
// the check of the solution looks at it first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/geometry_file.h"
#include "loading/action_file.h"
#include "results/bar_end_forces.h"
#include "results/forces_along_bars.h"
#include "run/run_io.h"
#include "run/sequential_file.h"

namespace grelha {

// A bar's nodes and its end forces.
struct BarEnds {
  int32_t initial = 0;
  int32_t final = 0;
  EndForces forces{};
};

struct ComputedCase {
  ActionRecord actions;  // ESF.ARQ action record
  GeometryHeader model;  // CG1.ARQ record 1
  std::string rea_file;  // the side files' names in the directory
  std::string plo_file;
  std::vector<float> displacements;  // DES.ARQ, equation order
  std::vector<BarEnds> ends;         // per bar
  std::vector<float> bar_length;     // signed, per bar
  BarDiagrams diagrams;
  std::vector<float> nodal_resultant;  // 3 per node, small residues zeroed
  float reaction_sum = 0.0f;
  // The REA file of the case, open just after its first record (the
  // negated nodal loads), where the resultants go.
  std::unique_ptr<SequentialFile> rea;
};

// The case whose case record was just read from ESF.ARQ, the other work
// files standing at the same case; CG1.ARQ is rewound for the next one.
// Its side files are found under the names the run gave them
// (side_file_in_directory with `side_file_prefix`).
ComputedCase compute_case_results(RunIo& io, int32_t node_count, int32_t bar_count,
                                  const std::string& side_file_prefix);

// The case name padded or cut to its 8 characters.
std::string case_name_of(const ComputedCase& c);

}  // namespace grelha
