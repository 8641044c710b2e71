// The deck file an engineer writes for grelha-deck: the deck as spans, a
// width, girders, a skew, transverse lines, sections, materials, bearings and
// load groups, one keyword line each.  This owns the reading and the checks
// that need nothing but the file itself; the mesh makes the others.
#pragma once

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "run/keyword_lines.h"

namespace grelha {

inline constexpr size_t kDeckNameLength = 8;  // as the data file's case names

// The member groups, each named in the deck file and given a section.
enum class Group { kGirder, kEdge, kSlab, kDiaphragm, kEnd };
inline constexpr size_t kGroupCount = 5;
const char* group_name(Group g);
// Girders and edge members run along the deck; the others across it.
bool runs_along(Group g);

enum class MeshKind { kOblique, kOrthogonal };
// What stands beyond the outer girders, where the deck's edge lies further.
enum class Edges { kFree, kMembers };

struct PlanXY {
  double x = 0.0;
  double y = 0.0;
};

struct Material {
  std::string name;
  long line = 0;
  double e = 0.0;        // Young's modulus
  double g = 0.0;        // shear modulus (from Poisson's ratio when given so)
  double weight = 0.0;   // unit weight
  double thermal = 0.0;  // thermal expansion coefficient
};

struct Section {
  enum class Shape { kGiven, kRectangle, kSlab, kTBeam };
  Shape shape = Shape::kGiven;
  long line = 0;
  size_t material = 0;  // index into DeckInput::materials
  // Given: area, bending inertia, torsion constant, height.
  double area = 0.0, inertia = 0.0, torsion = 0.0, height = 0.0;
  double breadth = 0.0, depth = 0.0;  // rectangle b x d; slab depth d
  // T beam: web breadth and total height, flange breadth and thickness.
  double web = 0.0, flange = 0.0, flange_depth = 0.0;
};

// The restraint of a direction at the bearings.
struct Restraint {
  enum class Kind { kHeld, kFree, kSpring };
  Kind kind = Kind::kHeld;
  double stiffness = 0.0;  // of a spring
};

struct Bearings {
  long line = 0;
  Restraint vertical;              // held unless a spring is given
  std::optional<Restraint> twist;  // about the girders' axis; the rule when none
};

// An area that loads can cover: the whole deck, a strip along it between
// two offsets (the carriageway, a footway), or a polygon in plan.
struct Region {
  enum class Kind { kDeck, kStrip, kPolygon };
  std::string name;
  Kind kind = Kind::kDeck;
  long line = 0;
  double from = 0.0, to = 0.0;  // a strip's offsets from the edge y = 0
  std::vector<PlanXY> corners;  // a polygon's
};

// A line that loads can follow: along the whole deck at an offset, or a
// segment between two points.
struct NamedLine {
  std::string name;
  long line = 0;
  bool along = false;
  double offset = 0.0;
  PlanXY from, to;
};

// A load spread over a region (per unit area) or along a line (per unit
// length), downwards.
struct SpreadLoad {
  long line = 0;
  double load = 0.0;
  std::string on;  // the region's or the line's name
};

// The self weight: the bars' own (an acceleration of -1 on the groups
// named), or the deck's cross-section as an area load over the deck.
struct SelfWeight {
  long line = 0;
  bool cross_section = false;
  std::vector<Group> groups;  // empty: the rule of the README
  double area = 0.0;          // of the cross-section
  std::optional<size_t> material;
};

struct LoadGroup {
  std::string name;  // the load case's
  long line = 0;
  std::optional<SelfWeight> self_weight;
  std::vector<SpreadLoad> areas;  // AREALOAD
  std::vector<SpreadLoad> lines;  // LINELOAD
};

struct DeckInput {
  std::string file_name;
  std::string project, client, grid_name;  // empty: the defaults
  long spans_line = 0, width_line = 0, girders_line = 0, skew_line = 0, mesh_line = 0,
       transverse_line = 0, diaphragms_line = 0, diagrams_line = 0;
  std::vector<double> spans;
  double width = 0.0;
  std::vector<double> girders;   // offsets from the edge y = 0, ascending
  bool girders_centred = false;  // GIRDERS n SPACING s: offsets from the centre line until read
  Edges edges = Edges::kFree;
  double skew = 0.0;  // degrees; positive: the support lines lean forward as y grows
  std::optional<MeshKind> mesh;
  double oblique_limit = 20.0;     // degrees
  double spacing = 0.0;            // of the transverse lines; 0: counts per span
  std::vector<int> counts;         // bays per span (one for all, or one each)
  std::vector<double> diaphragms;  // positions along the centre line
  std::array<std::optional<Section>, kGroupCount> sections;
  std::vector<Material> materials;
  Bearings bearings;
  std::vector<Group> hinged;
  long hinged_line = 0;
  std::vector<Group> diagram_groups;
  std::vector<int> diagram_girders;  // counted from 1 at the edge y = 0
  std::vector<Region> regions;       // the deck first
  std::vector<NamedLine> paths;
  std::vector<LoadGroup> loads;
};

// Reads the whole file; the first problem throws InputError.
DeckInput read_deck_input(std::istream& in, const std::string& file_name);

// The region or line of that name, or null.
const Region* find_region(const DeckInput& deck, const std::string& name);
const NamedLine* find_path(const DeckInput& deck, const std::string& name);

}  // namespace grelha
