// The outline of a force diagram along one bar: the eleven station values
// cut into pieces of one sign, split where the straight line between two
// stations crosses zero, so that each piece can be filled in its colour.
#pragma once

#include <array>
#include <vector>

#include "loading/side_file_names.h"

namespace grelha {

struct StationPoint {
  double t = 0.0;  // x / L from the initial node, 0 to 1
  double value = 0.0;
};

// A run of stations of one sign (+1 or -1); its first and last points may
// have the value 0 (a crossing or a zero station).  The filled outline is
// the axis point at the first t, the points, and the axis point at the
// last t.
struct DiagramPiece {
  int sign = 0;
  std::vector<StationPoint> points;
};

// Station k (from 0) stands at t = k / 10.  All zero gives no piece.
std::vector<DiagramPiece> diagram_pieces(const std::array<float, kStationCount>& values);

}  // namespace grelha
