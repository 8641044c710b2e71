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
#include "traffic/load_units.h"

namespace grelha {

// The carriageway: the strip between two kerb lines parallel to the
// direction of traffic, at offsets measured across it (to the left of the
// direction: y for traffic along +X).
struct Carriageway {
  long line = 0;                // 0: none given
  double from = 0.0, to = 0.0;  // the right and the left kerb
  double dx = 1.0, dy = 0.0;    // the direction of traffic, unit
  int32_t lanes = 0;            // the marked traffic lanes (0: not given)
  bool one_way = false;         // traffic only along the direction
  double grid = 0.1;            // the lattice step, in m until converted (GRID)
  bool grid_given = false;
};

struct Footway {
  std::string name;
  long line = 0;
  double from = 0.0, to = 0.0;  // offsets as the carriageway's
};

struct TrafficInput {
  LoadUnits units;
  Carriageway carriageway;
  std::vector<Footway> footways;
  std::vector<LoadModel> models;
};

// UNITS force length; CARRIAGEWAY FROM t1 TO t2 [DIRECTION dx dy] [LANES n]
// [ONEWAY] [GRID h]; FOOTWAY name FROM t1 TO t2; LOADMODEL name CODE MODEL
// [KEY value | word ...].  Each throws InputError on its line.
void read_units_line(TrafficInput& t, KeywordLine& line);
void read_carriageway_line(TrafficInput& t, KeywordLine& line);
void read_footway_line(TrafficInput& t, KeywordLine& line);
// Values stay in kN and m until finish_traffic_input converts them.
void read_load_model_line(TrafficInput& t, KeywordLine& line);

// The checks across lines and the conversion of every value into the data
// file's units: a load model needs UNITS and a CARRIAGEWAY; footways lie
// beside the carriageway, not on it.
void finish_traffic_input(TrafficInput& t, const std::string& file_name);

}  // namespace grelha
