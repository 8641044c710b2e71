// The whole of a generated deck as the data file will hold it: the mesh, the
// property sets of its bars, the bearings' restraints, and one load case per
// load group with its bar loads, its self weight and its total.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "deck/deck_mesh.h"
#include "deck/load_sharing.h"

namespace grelha {

// A property set as the PROP record holds it (4-byte reals).
struct PropertySet {
  size_t material = 0;  // index into DeckInput::materials
  float area = 0.0f, inertia = 0.0f, torsion = 0.0f, height = 0.0f;
};

struct NodeRestraint {
  size_t node = 0;                 // index (number - 1)
  std::array<int32_t, 3> codes{};  // Z, rotation X, rotation Y: 0 free, 1 held, 2 spring
  std::array<double, 3> springs{};
};

struct DeckCase {
  std::string name;
  std::vector<size_t> weighed;  // bars under their own weight (an acceleration of -1)
  std::vector<BarLoad> loads;
  double total = 0.0;       // the downward load of the case
  std::string self_weight;  // how the case takes the self weight, for the file's notes
};

struct DeckModel {
  DeckInput input;
  DeckMesh mesh;
  std::vector<PropertySet> properties;
  std::vector<NodeRestraint> restraints;
  std::vector<DeckCase> cases;
};

// Fatal (InputError naming the line) where the file and the mesh disagree:
// a group without a section, a section of a group the deck does not have,
// more than 120 property sets, the slab's weight taken twice, a polygon or
// a line off the deck.
DeckModel build_model(DeckInput input);

}  // namespace grelha
