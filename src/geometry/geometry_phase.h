// The geometry phase and its contract with the driver: it takes the run's
// settings and returns its counts and the model summary that the later
// phases take in place of reading the settings back from CG1.ARQ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/run_io.h"
#include "run/run_settings.h"

namespace grelha {

// What the later phases know of the model without reading CG1.ARQ.
struct ModelSummary {
  int32_t node_count = 0;  // largest node number: extent of every node table
  int32_t bar_count = 0;   // largest bar number: extent of every bar table
  std::string grid_name;   // 20 characters, as the heading record gave it
  // The stiffness band's size (the header of CG1.ARQ), 0 with errors.
  int32_t equation_count = 0;
  int32_t band_width = 0;
  // The coordinates of node n at n - 1, for the CSV tables (only when the
  // run writes them): CG1.ARQ does not hold them.
  std::vector<float> node_x;
  std::vector<float> node_y;
};

struct GeometryInput {
  RunSettings settings;
};

struct GeometryOutcome {
  int32_t error_count = 0;    // "***ERRO" messages of the geometry
  int32_t warning_count = 0;  // "ATENCAO" messages
  ModelSummary model;         // node_count and bar_count set even with errors
  // Errors stop the run before the loading.
  bool stops_run() const { return error_count > 0; }
};

// The headings, the pre-scan, the geometry sections up to "FIMG" and their
// closing; then, without errors, the final geometry reports and CG1.ARQ.
GeometryOutcome geometry_phase(RunIo& io, const GeometryInput& input);

}  // namespace grelha
