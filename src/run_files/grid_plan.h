// The grid as the pictures see it: nodes with their coordinates and support
// conditions, bars with their end nodes, hinges and property sets, and the
// property sets themselves.  Plain values, filled from the geometry tables
// of a data file (grid_plan_reading.h) or directly by tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace grelha {

// Restraint code of one direction after the geometry closing: every code
// other than fixed and spring reads as free.
enum class Support { kFree = 0, kFixed = 1, kSpring = 2 };

struct PlanNode {
  // A node number the pre-scan counted but no record defined (one that a
  // generation stepped over at the end of the numbering): not drawn.
  bool defined = true;
  double x = 0.0;
  double y = 0.0;
  std::array<Support, 3> support{};  // Z, rotation X, rotation Y
  std::array<float, 3> spring{};     // constants where support is kSpring

  bool supported() const {
    return defined && (support[0] != Support::kFree || support[1] != Support::kFree ||
                       support[2] != Support::kFree);
  }
};

struct PlanBar {
  int32_t start = 0;  // initial node, positive
  int32_t end = 0;    // final node, positive
  bool hinge_start = false;
  bool hinge_end = false;
  int32_t prop = 0;
  float length = 0.0f;  // positive
};

struct PlanProperty {
  int32_t material = 0;
  float area = 0.0f;
  float bending_inertia = 0.0f;
  float torsion_inertia = 0.0f;
  float height = 0.0f;
};

struct PlanMaterial {
  float long_modulus = 0.0f;  // Young's modulus
  float shear_modulus = 0.0f;
  float unit_weight = 0.0f;
  float thermal_coeff = 0.0f;
};

struct GridPlan {
  std::string grid_name;                 // 20 characters as read
  std::vector<PlanNode> nodes;           // node n at index n - 1
  std::vector<PlanBar> bars;             // bar b at index b - 1
  std::vector<PlanProperty> properties;  // property set p at index p - 1
  std::vector<PlanMaterial> materials;   // material m at index m - 1

  int32_t node_count() const { return static_cast<int32_t>(nodes.size()); }
  int32_t bar_count() const { return static_cast<int32_t>(bars.size()); }
  const PlanNode& node(int32_t n) const { return nodes[static_cast<size_t>(n - 1)]; }
  const PlanBar& bar(int32_t b) const { return bars[static_cast<size_t>(b - 1)]; }
  int32_t defined_node_count() const;
};

// Support code of the geometry tables (0, 1, 2 or anything else) as the
// closing reads it.
Support support_of_code(int32_t code);

}  // namespace grelha
