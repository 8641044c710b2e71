// The tables of the structure while the geometry is read: node and bar
// tables indexed directly by the user's numbers (sized by the pre-scan),
// and the fixed property and material tables, with their sentinels.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "geometry/geometry_file.h"

namespace grelha {

// An undefined node (node_x), property set (prop_area) or material
// (mat_long_modulus).
inline constexpr float UNDEFINED_REAL = 1.0e38f;
// An undefined bar (bar_prop), restraint entry or hinge entry.
inline constexpr int32_t UNDEFINED_INT = 32766;
// The end nodes of a bar not defined yet.  Node numbers run to 99999 (five
// columns), so UNDEFINED_INT is a node number too: a bar from node 32766
// would read as undefined (a numbering gap, or a bar left out of the band).
// The ends of an undefined bar carry a value that no node number takes.
inline constexpr int32_t UNDEFINED_BAR_END = std::numeric_limits<int32_t>::max();

// Every table is indexed from 1 by the number the user wrote; element 0 is
// never used.  A node table has node_count + 1 elements, a bar table
// bar_count + 1, the property table 121 and the material table 11.
struct GeometryTables {
  int32_t node_count = 0;
  int32_t bar_count = 0;

  std::vector<float> node_x;  // UNDEFINED_REAL: not defined
  std::vector<float> node_y;
  std::vector<std::array<int32_t, 3>> node_restraint;  // Z, X, Y
  std::vector<std::array<float, 3>> node_spring;       // Z, X, Y

  std::vector<int32_t> bar_start;  // UNDEFINED_BAR_END: not defined; < 0: hinge
  std::vector<int32_t> bar_end;    // < 0: hinge at the final end
  std::vector<int32_t> bar_prop;
  std::vector<int32_t> bar_hinge_given;  // 1 once a hinge record reached the bar
  std::vector<float> bar_length;         // < 0: forces along the bar requested
  std::vector<float> bar_cos;
  std::vector<float> bar_sin;

  std::array<int32_t, kPropertyLimit + 1> prop_material{};
  std::array<float, kPropertyLimit + 1> prop_area{};  // UNDEFINED_REAL: not defined
  std::array<float, kPropertyLimit + 1> prop_bending_inertia{};
  std::array<float, kPropertyLimit + 1> prop_torsion_inertia{};
  std::array<float, kPropertyLimit + 1> prop_height{};

  std::array<float, kMaterialLimit + 1> mat_long_modulus{};  // UNDEFINED_REAL: not defined
  std::array<float, kMaterialLimit + 1> mat_shear_modulus{};
  std::array<float, kMaterialLimit + 1> mat_unit_weight{};
  std::array<float, kMaterialLimit + 1> mat_thermal_coeff{};

  GeometryTables();

  bool node_defined(int32_t n) const { return node_x[n] != UNDEFINED_REAL; }
  bool bar_defined(int32_t b) const { return bar_start[b] != UNDEFINED_BAR_END; }
  bool property_defined(int32_t p) const { return prop_area[p] != UNDEFINED_REAL; }
  bool material_defined(int32_t m) const { return mat_long_modulus[m] != UNDEFINED_REAL; }
  // All three codes 1: the node has no equation at all.
  bool node_fully_fixed(int32_t n) const;
};

// Creates the node and bar tables with the pre-scan's extents and sets
// their sentinels; the "not set" entries are cleared to 0.  Memory
// exhaustion is fatal.
void create_node_and_bar_tables(GeometryTables& tables, int32_t node_count, int32_t bar_count);

// Gives the node and bar tables' memory back (the property and material
// tables are fixed arrays and stay).
void release_node_and_bar_tables(GeometryTables& tables);

}  // namespace grelha
