// Nodal resultants: the bar end actions in global directions accumulated
// at the nodes, the REA records and the vertical equilibrium check.
#include "results/nodal_resultants.h"

#include <cmath>

#include "loading/side_file_names.h"
#include "results/report_layouts.h"
#include "run/check.h"
#include "run/layout_writer.h"

namespace grelha {
namespace {

// Residues below this magnitude are taken as exact zeros.
constexpr float kResultantZero = 0.001f;

}  // namespace

/*
 * global_end_actions
 *   Inputs: the bar's end forces E (V1 M1 T1 V2 M2 T2, internal actions read
 *   from the initial node) and its direction cosines c, s.
 *   Result: G, the actions the two nodes apply to the bar's ends, in the
 *   global directions Z, X, Y of the initial node, then of the final node;
 *   the bending moment and the torque are resolved on X and Y through c
 *   and s.  Summed over the bars of a node and added to the negated nodal
 *   loads they give the node's reaction (0 at a free node).
 *   4-byte reals, in the order written.
 */
GlobalEndActions global_end_actions(const EndForces& e, float c, float s) {
  GlobalEndActions g;
  g[0] = e[0];
  g[1] = -(c * e[2]) - s * e[1];
  g[2] = c * e[1] - s * e[2];
  g[3] = -e[3];
  g[4] = s * e[4] + c * e[5];
  g[5] = s * e[5] - c * e[4];
  return g;
}

void add_to_nodal_resultants(std::vector<float>& nodal_resultant, int32_t i, int32_t j,
                             const GlobalEndActions& g) {
  GRELHA_CHECK(i >= 1 && 3 * static_cast<size_t>(i) <= nodal_resultant.size(),
               "bar end outside the resultant table");
  GRELHA_CHECK(j >= 1 && 3 * static_cast<size_t>(j) <= nodal_resultant.size(),
               "bar end outside the resultant table");
  const size_t first = 3 * static_cast<size_t>(i - 1);
  const size_t last = 3 * static_cast<size_t>(j - 1);
  for (size_t d = 0; d < 3; ++d) {
    nodal_resultant[first + d] = nodal_resultant[first + d] + g[d];
  }
  for (size_t d = 0; d < 3; ++d) {
    nodal_resultant[last + d] = nodal_resultant[last + d] + g[3 + d];
  }
}

void zero_small_resultants(std::vector<float>& nodal_resultant) {
  for (float& r : nodal_resultant) {
    if (std::fabs(r) < kResultantZero) r = 0.0f;
  }
}

float reaction_sum(const std::vector<float>& nodal_resultant) {
  float sum = 0.0f;
  for (size_t k = 0; k < nodal_resultant.size() / 3; ++k) sum = sum + nodal_resultant[3 * k];
  return sum;
}

namespace {

ResultantRecord resultant_of(const std::vector<float>& nodal_resultant, size_t k) {
  ResultantRecord r;
  r.node = static_cast<int32_t>(k + 1);
  r.force_z = nodal_resultant[3 * k];
  r.moment_x = nodal_resultant[3 * k + 1];
  r.moment_y = nodal_resultant[3 * k + 2];
  return r;
}

}  // namespace

void write_resultant_lines(OutputUnit* listing, const std::vector<float>& nodal_resultant,
                           int32_t first, int32_t end) {
  for (int32_t k = first; k < end; ++k) {
    const ResultantRecord r = resultant_of(nodal_resultant, static_cast<size_t>(k));
    write_layout(listing, kResultantLine, {r.node, r.force_z, r.moment_x, r.moment_y});
  }
}

void write_resultant_records(SequentialFile& rea, const std::vector<float>& nodal_resultant) {
  const size_t nodes = nodal_resultant.size() / 3;
  for (size_t k = 0; k < nodes; ++k) write_resultant_record(rea, resultant_of(nodal_resultant, k));
}

float report_nodal_resultants(OutputUnit* listing, SequentialFile& rea,
                              const std::vector<float>& nodal_resultant) {
  write_layout(listing, kResultantHeading);
  write_resultant_records(rea, nodal_resultant);
  write_resultant_lines(listing, nodal_resultant, 0,
                        static_cast<int32_t>(nodal_resultant.size() / 3));
  return reaction_sum(nodal_resultant);
}

std::optional<float> equilibrium_error(float transverse_load_sum, float reaction_sum) {
  // Without transverse loads (moments, temperatures only) there is nothing
  // to compare the reactions with.  Written as a positive test so that a
  // sum that is not a number gives none either.
  if (!(std::fabs(transverse_load_sum) >= kResultantZero)) return std::nullopt;
  float percent_error = ((transverse_load_sum + reaction_sum) / transverse_load_sum) * 100.0f;
  // An exact balance under a downward load sum is 0 / negative = -0.0,
  // which the F edit would print with a minus sign: the error is nil.
  if (percent_error == 0.0f) percent_error = 0.0f;
  return percent_error;
}

void write_equilibrium_check(OutputUnit* listing, float transverse_load_sum, float reaction_sum) {
  const std::optional<float> percent_error = equilibrium_error(transverse_load_sum, reaction_sum);
  if (!percent_error) return;
  write_layout(listing, kEquilibriumCheck, {reaction_sum, transverse_load_sum, *percent_error});
}

}  // namespace grelha
