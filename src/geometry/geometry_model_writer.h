// The model handed to the later phases: the restraint codes turned into
// dof_code, and the tables written to the geometry work file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/geometry_closing.h"
#include "geometry/geometry_file.h"
#include "geometry/geometry_tables.h"
#include "run/run_settings.h"
#include "run/sequential_file.h"

namespace grelha {

// dof_code from codes already reduced to 0, 1 and 2 by the node report:
// 0 (free) gives 1, 1 (fixed) gives 0, 2 (spring) gives -1.
std::vector<int32_t> dof_codes(const GeometryTables& t);

// What the geometry work file holds for the tables: record 1, the spring
// constants (empty when no direction has a spring) and one record per bar.
// A tool that analyses in its own process takes the model from here, with
// no work file.
GeometryModel geometry_model(const RunSettings& settings, const std::string& grid_name,
                             const GeometryCounts& counts, const GeometryTables& t);

// Record 1 with every item, record 2 when a direction has a spring, then
// one record per bar.
void write_geometry_model(SequentialFile& file, const RunSettings& settings,
                          const std::string& grid_name, const GeometryCounts& counts,
                          const GeometryTables& t);

}  // namespace grelha
