// An influence surface of the deck (INFLUENCE): the value of one response
// under a unit downward load at every point of a regular grid over the
// plan, the load placed as the moving loads place a wheel; the line of it
// along a lane; and their outputs: the CSV grid, the line's CSV and the
// picture (a colour map with its contour lines, the bars drawn over it,
// its legend).
#pragma once

#include <string>
#include <vector>

#include "envelope/deck_plan.h"
#include "envelope/envelope_input.h"
#include "influence/analysis_model.h"
#include "kit/csv_writer.h"
#include "pictures/picture_options.h"
#include "solver/band_matrix.h"

namespace grelha {

struct InfluenceMap {
  const InfluenceRequest* request = nullptr;
  std::string title;  // "MOMENTO FLETOR NA BARRA 12, SECAO 5/10"
  int dimension = 0;  // pictures' Dimension of the response
  double x0 = 0.0, y0 = 0.0, step = 1.0;
  int32_t columns = 0, rows = 0;
  std::vector<double> values;  // row after row from y0; NaN off the deck
  struct LinePoint {
    double distance, x, y, value;  // value NaN off the deck
  };
  std::vector<LinePoint> line;  // along the lane, at its steps
  double largest = 0.0, smallest = 0.0;
  PlanPoint at_largest, at_smallest;
};

// Points along the longer side of the plan.
inline constexpr int32_t kInfluencePoints = 81;

// Fatal (an InputError on the request's line) when its bar or node is not
// one of the structure's.
InfluenceMap influence_map(const AnalysisModel& model, const BandMatrix& reduced,
                           const DeckPlan& deck, const GridPlan& plan, const Sharing& sharing,
                           const InfluenceRequest& request, const EnvelopeInput& input);

// x,y,value: every point of the grid, value empty off the deck.
std::string influence_csv(const InfluenceMap& map, const CsvFormat& format = kCsvPoint);
// distance,x,y,value along the lane.
std::string influence_line_csv(const InfluenceMap& map, const CsvFormat& format = kCsvPoint);
std::string draw_influence(const InfluenceMap& map, const GridPlan& plan,
                           const PictureOptions& options, const std::string& source);

}  // namespace grelha
