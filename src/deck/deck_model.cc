// From the mesh to the data file's contents: property sets, bearings, and
// each load group's bar loads.
#include "deck/deck_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "deck/section_properties.h"

namespace grelha {
namespace {

// A model may hold exactly this many sets; the bar that needs one more stops the run. The message
// in assign_properties spells out the number, so the two change together.
constexpr size_t kMostProperties = 120;  // the program's property table

[[noreturn]] void fail_at(const DeckInput& deck, long line, const std::string& problem) {
  input_error(deck.file_name, line, problem);
}

using GroupFlags = std::array<bool, kGroupCount>;

// Judged by the bars the mesh really has, not by what the deck file names.
GroupFlags groups_present(const DeckMesh& mesh) {
  GroupFlags present{};
  for (const MeshBar& b : mesh.bars) present[static_cast<size_t>(b.group)] = true;
  return present;
}

// What the bars of each group are, for the messages.
constexpr const char* kGroupBars[kGroupCount] = {
    "the girders", "the edge members", "the transverse members between the supports",
    "the diaphragms at the intermediate supports and those named",
    "the end diaphragms on the end supports"};

// Numbers the property sets in the order the bars first need them. It must run before any case is
// made, because add_self_weight reads bar.property and the sets. Its first loop makes groups and
// sections agree both ways, which is what lets later code dereference the section of any group
// that has bars.
void assign_properties(DeckModel& m) {
  const DeckInput& deck = m.input;
  const GroupFlags present = groups_present(m.mesh);
  for (size_t g = 0; g < kGroupCount; ++g) {
    const std::optional<Section>& s = deck.sections[g];
    if (present[g] && !s) {
      fail_at(deck, 0,
              std::string("no SECTION for the group ") + group_name(static_cast<Group>(g)) + " (" +
                  kGroupBars[g] + ")");
    }
    if (!present[g] && s) {
      fail_at(deck, s->line,
              std::string("SECTION: the deck has no bars of the group ") +
                  group_name(static_cast<Group>(g)) + " (" + kGroupBars[g] + ")");
    }
  }
  // Keyed by the values after rounding to float, as the record holds them. Areas of 0.75 and
  // 0.7500000001 differ as doubles but give one key, so rounding noise in the strip widths seldom
  // costs an extra set.
  std::map<std::tuple<size_t, float, float, float, float>, int32_t> numbers;
  for (MeshBar& bar : m.mesh.bars) {
    const Section& shape = *deck.sections[static_cast<size_t>(bar.group)];
    const BarSection s = section_of(shape, bar.strip_width);
    PropertySet p{shape.material, static_cast<float>(s.area), static_cast<float>(s.inertia),
                  static_cast<float>(s.torsion), static_cast<float>(s.height)};
    const auto key = std::make_tuple(p.material, p.area, p.inertia, p.torsion, p.height);
    const auto found = numbers.find(key);
    // Bars with equal sets share a number even across groups: if the first two bars match and the
    // third differs, they get 1, 1 and 2.
    if (found != numbers.end()) {
      bar.property = found->second;
      continue;
    }
    // Tested before the push and only for a new key, so a full table still serves bars that match
    // a set already in it. The line named is the section of the bar that found no room.
    if (m.properties.size() == kMostProperties) {
      fail_at(deck, shape.line,
              "SECTION: the deck's bars need more than the 120 property sets of grelha (the slab "
              "strips of this group stand for many widths); give the group's section as A I J H");
    }
    m.properties.push_back(p);
    // The size after the push is the number, counted from 1; the set itself stands at index
    // property - 1.
    bar.property = static_cast<int32_t>(m.properties.size());
    numbers.emplace(key, bar.property);
  }
}

// Gives one entry per bearing node, in node order, all with the same codes and springs. The
// rotation about Y is left free at each of them.
std::vector<NodeRestraint> bearing_restraints(const DeckModel& m) {
  const DeckInput& deck = m.input;
  // A single line of members along the deck, or members across it hinged
  // at both ends, hold nothing of the girders' twist: the bearings do.
  int members = 0;
  // Free edges don't count: one girder between two open edges makes three lines but one member.
  for (const MeshLine& l : m.mesh.lines) members += l.member() ? 1 : 0;
  // Stays true when no bar across joins two members, since cantilevers are passed over; one
  // unhinged bar between members makes it false.
  bool all_hinged = true;
  for (const MeshBar& b : m.mesh.bars)
    all_hinged = all_hinged && (runs_along(b.group) || b.hinged || b.cantilever);
  Restraint twist;
  twist.kind = members == 1 || all_hinged ? Restraint::Kind::kHeld : Restraint::Kind::kFree;
  // A twist given in the deck file replaces the one worked out above, whichever way that came out.
  if (deck.bearings.twist) twist = *deck.bearings.twist;
  const auto code = [](const Restraint& r) {
    return r.kind == Restraint::Kind::kHeld ? 1 : r.kind == Restraint::Kind::kSpring ? 2 : 0;
  };
  std::vector<NodeRestraint> out;
  for (size_t n = 0; n < m.mesh.nodes.size(); ++n) {
    if (m.mesh.nodes[n].bearing < 0) continue;
    NodeRestraint r;
    r.node = n;
    r.codes = {code(deck.bearings.vertical), code(twist), 0};
    r.springs = {deck.bearings.vertical.stiffness, twist.stiffness, 0.0};
    out.push_back(r);
  }
  return out;
}

// Returns corners anticlockwise, with positive area, as make_case compares that area with what the
// mesh covered. Only a polygon from the file needs checking and turning for this.
Polygon region_polygon(const DeckModel& m, const Region& g) {
  const DeckMesh& mesh = m.mesh;
  const size_t last = mesh.supports.size() - 1;
  switch (g.kind) {
    case Region::Kind::kDeck:
      return mesh.outline();
    case Region::Kind::kStrip:
      // A parallelogram between the first and last support lines, its ends following the skew.
      // With supports at 0 and 20, width 10 and a skew tangent of 0.5, the strip from 0 to 2 has
      // corners (-2.5, 0), (17.5, 0), (18.5, 2) and (-1.5, 2), an area of 40.
      return {{mesh.support_x(0, g.from), g.from},
              {mesh.support_x(last, g.from), g.from},
              {mesh.support_x(last, g.to), g.to},
              {mesh.support_x(0, g.to), g.to}};
    case Region::Kind::kPolygon:
      break;
  }
  Polygon p(g.corners.begin(), g.corners.end());
  // Comes before the area tests because the signed area means little once sides cross: the two
  // halves of a bow tie cancel.
  if (sides_cross(p)) fail_at(m.input, g.line, "POLYGON " + g.name + ": its sides cross");
  // A negative area means the corners run clockwise: (0, 0), (0, 2), (3, 2), (3, 0) gives -6, and
  // reversed gives 6.
  if (area_and_centroid(p).area < 0.0) std::reverse(p.begin(), p.end());
  if (!(area_and_centroid(p).area > 0.0))
    fail_at(m.input, g.line, "POLYGON " + g.name + ": no area");
  return p;
}

std::string group_list(const std::vector<Group>& groups) {
  std::string list;
  for (Group g : groups) list += std::string(list.empty() ? "" : ", ") + group_name(g);
  return list;
}

// The groups whose bars carry their own weight: those named, or every
// group but the slab strips across the deck when the members along it
// hold the slab already.
std::vector<Group> weighed_groups(const DeckModel& m, const SelfWeight& w) {
  const DeckInput& deck = m.input;
  const GroupFlags present = groups_present(m.mesh);
  const auto slab_in = [&](Group g) {
    return deck.sections[static_cast<size_t>(g)] &&
           holds_slab(*deck.sections[static_cast<size_t>(g)]);
  };
  // An empty list means that the file named no groups, and the choice is made here; a named list
  // is only checked.
  std::vector<Group> groups = w.groups;
  if (groups.empty()) {
    bool along = false;
    for (size_t g = 0; g < kGroupCount; ++g) {
      along = along ||
              (present[g] && runs_along(static_cast<Group>(g)) && slab_in(static_cast<Group>(g)));
    }
    for (size_t g = 0; g < kGroupCount; ++g) {
      const Group group = static_cast<Group>(g);
      // If the girders' section holds the slab, slab strips across are left out, while a diaphragm
      // whose section holds no slab is still weighed. If nothing along the deck holds the slab,
      // each group present is weighed.
      if (present[g] && !(along && !runs_along(group) && slab_in(group))) groups.push_back(group);
    }
    return groups;
  }
  for (Group g : groups) {
    if (!present[static_cast<size_t>(g)]) {
      fail_at(deck, w.line,
              std::string("SELFWEIGHT: the deck has no bars of the group ") + group_name(g));
    }
  }
  for (Group a : groups) {
    for (Group b : groups) {
      // Only a pair of one group along and one across is refused; girders and edge members may
      // both hold slab.
      if (runs_along(a) && !runs_along(b) && slab_in(a) && slab_in(b)) {
        fail_at(deck, w.line,
                std::string("SELFWEIGHT: the sections of ") + group_name(a) + " and " +
                    group_name(b) + " both hold the slab, which would be weighed twice");
      }
    }
  }
  return groups;
}

double bar_length(const DeckMesh& mesh, const MeshBar& b) {
  const PlanXY p = mesh.nodes[b.start].at, q = mesh.nodes[b.end].at;
  return std::hypot(q.x - p.x, q.y - p.y);
}

// Takes the weight in one of two ways: as an area load through sharing, or as a list of bars that
// carry their own. Both add to the case's total and leave a note in self_weight.
void add_self_weight(const DeckModel& m, const SelfWeight& w, LoadSharing& sharing, DeckCase& c) {
  const DeckInput& deck = m.input;
  if (w.cross_section) {
    const size_t material =
        w.material ? *w.material : deck.sections[static_cast<size_t>(Group::kGirder)]->material;
    const Material& mat = deck.materials[material];
    if (!(mat.weight > 0.0)) {
      fail_at(deck, w.line, "SELFWEIGHT: material " + mat.name + " has no unit weight (WEIGHT)");
    }
    // Spreads the weight per unit length over the width. A unit weight of 25, an area of 4.5 and a
    // width of 9 give 12.5; on a deck 40 long that totals 12.5 x 360 = 4500, the same as 25 x 4.5
    // x 40.
    const double q = mat.weight * w.area / deck.width;
    const Polygon outline = m.mesh.outline();
    sharing.add_area(outline, q);
    c.total += q * area_and_centroid(outline).area;
    c.self_weight = "self weight: the cross-section " + number_text(w.area) + " x unit weight " +
                    number_text(mat.weight) + " over the width, " + number_text(q) +
                    " per unit area on the deck";
    return;
  }
  const std::vector<Group> groups = weighed_groups(m, w);
  // Each material is checked before the first bar is listed. The section is there because
  // weighed_groups returns only groups that have bars.
  for (Group g : groups) {
    const Material& mat = deck.materials[deck.sections[static_cast<size_t>(g)]->material];
    if (!(mat.weight > 0.0)) {
      fail_at(deck, w.line,
              std::string("SELFWEIGHT: the material ") + mat.name + " of the group " +
                  group_name(g) + " has no unit weight (WEIGHT on line " +
                  std::to_string(mat.line) + ")");
    }
  }
  for (size_t b = 0; b < m.mesh.bars.size(); ++b) {
    const MeshBar& bar = m.mesh.bars[b];
    if (std::find(groups.begin(), groups.end(), bar.group) == groups.end()) continue;
    const PropertySet& p = m.properties[static_cast<size_t>(bar.property - 1)];
    c.weighed.push_back(b);
    // Uses the rounded area of the property set, not the section's double, so that the total
    // agrees with the weight of the bars as the data file describes them.
    c.total += static_cast<double>(deck.materials[p.material].weight) *
               static_cast<double>(p.area) * bar_length(m.mesh, bar);
  }
  c.self_weight = "self weight of the bars of " + group_list(groups);
}

// One LoadSharing gathers the self weight, areas and lines of the group, so its loads are taken
// only after the last of them is added.
DeckCase make_case(const DeckModel& m, const LoadGroup& group) {
  const DeckInput& deck = m.input;
  DeckCase c;
  c.name = group.name;
  LoadSharing sharing(m.mesh);
  if (group.self_weight) add_self_weight(m, *group.self_weight, sharing, c);
  for (const SpreadLoad& a : group.areas) {
    const Region& region = *find_region(deck, a.on);
    const Polygon polygon = region_polygon(m, region);
    const double area = area_and_centroid(polygon).area;
    const double covered = sharing.add_area(polygon, a.load);
    // The mesh reports how much of the region it covered; a shortfall means load that would be
    // lost. The tolerance is relative and allows for rounding only: a region of 360 may differ by
    // 3.6e-7. A region without a line of its own is reported at the load that uses it.
    if (std::fabs(covered - area) > 1e-9 * area) {
      fail_at(deck, region.line > 0 ? region.line : a.line,
              region.name + ": the region reaches outside the deck (" +
                  number_text(area - covered) + " of its area " + number_text(area) + ")");
    }
    c.total += a.load * area;
  }
  for (const SpreadLoad& l : group.lines) {
    const NamedLine& path = *find_path(deck, l.on);
    const size_t last = m.mesh.supports.size() - 1;
    // A line along the deck runs at its offset from the first support line to the last, so its
    // ends shift with the skew; other lines bring their own end points.
    const PlanXY from =
        path.along ? PlanXY{m.mesh.support_x(0, path.offset), path.offset} : path.from;
    const PlanXY to =
        path.along ? PlanXY{m.mesh.support_x(last, path.offset), path.offset} : path.to;
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const double covered = sharing.add_line(from, to, l.load);
    if (std::fabs(covered - length) > 1e-9 * length) {
      fail_at(deck, path.line,
              "LINE " + path.name + ": the line leaves the deck (" + number_text(length - covered) +
                  " of its length " + number_text(length) + ")");
    }
    c.total += l.load * length;
  }
  c.loads = sharing.loads();
  return c;
}

}  // namespace

// Each step reads what the earlier ones left in m: the mesh needs the input, the properties need
// the mesh and write their numbers into its bars, and the cases need both. The input is moved in
// first, so from there on only m.input may be read.
DeckModel build_model(DeckInput input) {
  DeckModel m;
  m.input = std::move(input);
  m.mesh = build_mesh(m.input);
  assign_properties(m);
  m.restraints = bearing_restraints(m);
  for (const LoadGroup& g : m.input.loads) m.cases.push_back(make_case(m, g));
  return m;
}

}  // namespace grelha
