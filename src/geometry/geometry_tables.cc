// Creation, initialisation and release of the geometry tables.
#include "geometry/geometry_tables.h"

#include <new>
#include <string>

#include "run/check.h"
#include "run/fatal_error.h"

namespace grelha {

// Prepares the storage for the geometry in two stages: construction marks the fixed property and
// material arrays undefined, and create_node_and_bar_tables later sizes the node and bar vectors
// and fills in their starting values.
GeometryTables::GeometryTables() {
  // Property sets and materials start undefined, before the first prompt.
  prop_area.fill(UNDEFINED_REAL);
  mat_long_modulus.fill(UNDEFINED_REAL);
}

bool GeometryTables::node_fully_fixed(int32_t n) const {
  const std::array<int32_t, 3>& codes = node_restraint[n];
  // Code 2, a spring, does not count as fixed, so codes 1, 1, 2 give false, as do unset entries.
  return codes[0] == 1 && codes[1] == 1 && codes[2] == 1;
}

void create_node_and_bar_tables(GeometryTables& tables, int32_t node_count, int32_t bar_count) {
  // Must precede the casts, because a negative count converted to size_t would turn into a huge
  // length.
  GRELHA_CHECK(node_count >= 0 && bar_count >= 0, "negative table size");
  // Six nodes need seven elements, since the user's number is the index. Casting before adding 1
  // keeps the sum out of int32_t range limits.
  const size_t nodes = static_cast<size_t>(node_count) + 1;
  const size_t bars = static_cast<size_t>(bar_count) + 1;
  try {
    tables.node_x.assign(nodes, UNDEFINED_REAL);
    tables.node_y.assign(nodes, 0.0f);
    tables.node_restraint.assign(nodes, {UNDEFINED_INT, UNDEFINED_INT, UNDEFINED_INT});
    tables.node_spring.assign(nodes, {0.0f, 0.0f, 0.0f});
    tables.bar_cos.assign(bars, 0.0f);
    tables.bar_sin.assign(bars, 0.0f);
    tables.bar_length.assign(bars, 0.0f);
    tables.bar_prop.assign(bars, UNDEFINED_INT);
    tables.bar_start.assign(bars, UNDEFINED_BAR_END);
    tables.bar_end.assign(bars, UNDEFINED_BAR_END);
    tables.bar_hinge_given.assign(bars, UNDEFINED_INT);
  } catch (const std::bad_alloc&) {
    release_node_and_bar_tables(tables);
    fatal(0, "memory", 0,
          "not enough memory for the tables of " + std::to_string(node_count) + " nodes and " +
              std::to_string(bar_count) + " bars");
  }
  // Set after the assignments, so that the counts match vectors that were completely built.
  tables.node_count = node_count;
  tables.bar_count = bar_count;
}

void release_node_and_bar_tables(GeometryTables& tables) {
  tables.node_x = {};
  tables.node_y = {};
  tables.node_restraint = {};
  tables.node_spring = {};
  tables.bar_start = {};
  tables.bar_end = {};
  tables.bar_prop = {};
  tables.bar_hinge_given = {};
  tables.bar_length = {};
  tables.bar_cos = {};
  tables.bar_sin = {};
}

}  // namespace grelha
