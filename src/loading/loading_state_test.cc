// The loading headers beside the geometry headers in one translation unit,
// as a tool that reads a model and its load cases has them: the two phases
// share their types (the generated series above all) instead of each
// defining its own, so this file compiles.
#include "loading/loading_state.h"
#include "geometry/command_loop.h"
#include "geometry/geometry_commands.h"
#include "geometry/geometry_reading.h"
#include "geometry/geometry_state.h"
#include "geometry/pre_scan.h"
#include "loading/accelerations_temperatures.h"
#include "loading/bar_loads.h"
#include "loading/load_case.h"
#include "loading/nodal_loads.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

// The series of a geometry G command and of a load G command are the one
// type, with the one rule.
TEST(PhaseHeaders, GeometryAndLoadingShareTheGeneratedSeries) {
  const Series series(10, 1, -3);
  EXPECT_EQ(series.count, 4);
  EXPECT_EQ(series.member(1), 10);
  EXPECT_EQ(series.member(4), 1);
}

}  // namespace
}  // namespace grelha
