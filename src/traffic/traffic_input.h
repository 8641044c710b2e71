// The lines of grelha-envelope's input that describe code traffic loads:
// UNITS (the data file's force and length), CARRIAGEWAY and FOOTWAY (the
// width open to traffic and to pedestrians, in the form grelha-deck
// writes them) and LOADMODEL (a code's load model with its values).  This
// owns their reading and the checks that need nothing but the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/keyword_lines.h"
#include "traffic/code_models.h"
#include "traffic/kerb_lines.h"
#include "traffic/load_units.h"

namespace grelha {

// How a strip's kerbs are given: FROM t1 TO t2 (straight, parallel to the
// traffic), RIGHT s t ... LEFT s t ... (polylines) or POLYGON x y ....
enum class StripShape : uint8_t { kStraight, kPolylines, kPolygon };

// A strip's shape as given, and its kerbs (kerb_lines.h) once the
// direction of traffic is known.
struct StripOutline {
  StripShape shape = StripShape::kStraight;
  double from = 0.0, to = 0.0;     // straight: the right and the left kerb
  std::vector<KerbPoint> polygon;  // its vertices in plan: s is x, t is y
  KerbLines kerbs;
  bool shaped() const { return shape != StripShape::kStraight; }
};

// The carriageway: the width between two kerb lines, at offsets measured
// across the direction of traffic (to the left of it: y for traffic along
// +X), straight or as given by StripOutline.
struct Carriageway : StripOutline {
  long line = 0;              // 0: none given
  double dx = 1.0, dy = 0.0;  // the direction of traffic, unit
  int32_t lanes = 0;          // the marked traffic lanes (0: not given)
  bool one_way = false;       // traffic only along the direction
  double grid = 0.1;          // the lattice step, in m until converted (GRID)
  bool grid_given = false;
};

struct Footway : StripOutline {
  std::string name;
  long line = 0;
};

struct TrafficInput {
  LoadUnits units;
  Carriageway carriageway;
  std::vector<Footway> footways;
  std::vector<LoadModel> models;
};

// UNITS force length; CARRIAGEWAY FROM t1 TO t2 | RIGHT s t ... LEFT s t
// ... | POLYGON x y ... [DIRECTION dx dy] [LANES n] [ONEWAY] [GRID h];
// FOOTWAY name and the same three forms; LOADMODEL name CODE MODEL [KEY
// value | word ...].  Each throws InputError on its line.
void read_units_line(TrafficInput& t, KeywordLine& line);
void read_carriageway_line(TrafficInput& t, KeywordLine& line);
void read_footway_line(TrafficInput& t, KeywordLine& line);
// Values stay in kN and m until finish_traffic_input converts them.
void read_load_model_line(TrafficInput& t, KeywordLine& line);

// The checks across lines and the conversion of every value into the data
// file's units: a load model needs UNITS and a CARRIAGEWAY; the kerbs of
// every strip laid along the direction of traffic (a polygon whose section
// is not one interval refused); footways lie beside the carriageway, not
// on it.
void finish_traffic_input(TrafficInput& t, const std::string& file_name);

}  // namespace grelha
