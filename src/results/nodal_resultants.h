// Nodal resultants of a load case: the negated nodal loads from the REA file
// plus the end actions of every bar turned to global directions; what is
// left is 0 at a free node and the reaction at a support.  Also the report,
// the records appended to the REA file and the equilibrium check.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "results/bar_end_forces.h"
#include "run/output_unit.h"
#include "run/sequential_file.h"

namespace grelha {

// Force Z, moment X, moment Y at the initial node, then at the final node.
using GlobalEndActions = std::array<float, 6>;

// G from the end forces E and the bar's direction cosines c and s.
GlobalEndActions global_end_actions(const EndForces& e, float c, float s);

// Adds G(1..3) to node i and G(4..6) to node j.  nodal_resultant holds 3 per
// node: element 3 (n - 1) + (d - 1).
void add_to_nodal_resultants(std::vector<float>& nodal_resultant, int32_t i, int32_t j,
                             const GlobalEndActions& g);

// Every entry of magnitude below 0.001 becomes 0.0 (the rounding residue of
// a free node).
void zero_small_resultants(std::vector<float>& nodal_resultant);

// The sum of the Z forces (the reactions), node by node.
float reaction_sum(const std::vector<float>& nodal_resultant);

// The heading and one line per node; each node's record is appended to the
// REA file.  Returns the sum of the Z forces (the reactions).
float report_nodal_resultants(OutputUnit* listing, SequentialFile& rea,
                              const std::vector<float>& nodal_resultant);
// The two halves of it, for the listing formatted in pieces: the lines of
// nodes first + 1 to end (no heading), and every node's REA record.
void write_resultant_lines(OutputUnit* listing, const std::vector<float>& nodal_resultant,
                           int32_t first, int32_t end);
void write_resultant_records(SequentialFile& rea, const std::vector<float>& nodal_resultant);

// The percentage by which the reactions miss the transverse loads; none
// when |transverse_load_sum| < 0.001 (nothing to compare with).
std::optional<float> equilibrium_error(float transverse_load_sum, float reaction_sum);

// The three equilibrium lines, only when there is an equilibrium error.
void write_equilibrium_check(OutputUnit* listing, float transverse_load_sum, float reaction_sum);

}  // namespace grelha
