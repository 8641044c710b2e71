// Restraint codes of the geometry tables as the pictures read them.
#include "run_files/grid_plan.h"

namespace grelha {

int32_t GridPlan::defined_node_count() const {
  int32_t count = 0;
  for (const PlanNode& n : nodes) count += n.defined ? 1 : 0;
  return count;
}

Support support_of_code(int32_t code) {
  // The closing turns every code other than 1 and 2 into a free direction.
  if (code == 1) return Support::kFixed;
  if (code == 2) return Support::kSpring;
  return Support::kFree;
}

}  // namespace grelha
