// The structure of a data file as the analysis sees it, read in this
// process by the program's own geometry code (quietly, with no work file):
// what the geometry work file of a run would hold, plus the equation of
// every node direction.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/geometry_file.h"

namespace grelha {

struct AnalysisModel {
  GeometryModel geometry;        // header, springs, bar records (signed)
  std::vector<int32_t> offsets;  // equations of nodes 1 to n - 1, node n at n - 1
  int32_t error_count = 0;       // "***ERRO" messages of the geometry
  int32_t warning_count = 0;

  int32_t node_count() const { return geometry.header.node_count; }
  int32_t bar_count() const { return geometry.header.bar_count; }
  int32_t equation_count() const { return geometry.header.equation_count; }
  const BarRecord& bar(int32_t b) const { return geometry.bars[static_cast<size_t>(b - 1)]; }
  // The equation of node n, direction d (1 Z, 2 X, 3 Y), from 1; 0 for a
  // fixed direction, which has none.
  int32_t equation(int32_t n, int d) const;
  // Those of the bar's initial node, then of its final node.
  std::array<int32_t, 6> bar_equations(int32_t b) const;
};

// The geometry of the data file at `path` up to "FIMG".  A file that cannot
// be read, a field that is not a number or an early end is fatal, as in the
// analysis; with geometry errors only the counts are set.
AnalysisModel read_analysis_model(const std::string& path);

// The model of geometry tables already read (tests, and callers that read
// the data file themselves).
AnalysisModel analysis_model_of(GeometryModel geometry);

}  // namespace grelha
