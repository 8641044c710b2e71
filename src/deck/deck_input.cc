// Reading the deck file: a keyword table, one reader per keyword; the lines
// of a load group (SELFWEIGHT, AREALOAD, LINELOAD) follow its LOAD line.
// The checks that set one line against another (a girder against the
// width) come after the last line, naming the line at fault.
#include "deck/deck_input.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace grelha {
namespace {

// The order must match the Group enumeration: group_word turns an index here into a Group, and
// group_name uses a Group as the index.
constexpr const char* kGroupNames[kGroupCount] = {"girder", "edge", "slab", "diaphragm", "end"};
// The name of the region entered before the first line is read, so that a load can be put ON deck
// without a line defining it.
constexpr const char* kDeckRegion = "deck";
constexpr const char* kCarriageway = "carriageway";
constexpr size_t kHeadingLength = 60;  // the project and client records
constexpr size_t kGridNameLength = 20;

// The state carried from line to line. The keyword readers fill the deck, and in_load is set after
// each reader returns, so a reader sees what the line before it left.
struct Reader {
  DeckInput deck;
  std::map<std::string, long> once;  // keywords given once, and where
  bool in_load = false;              // the previous line was LOAD or one of its lines

  // emplace keeps the earlier entry when the keyword is already there, so the message can name the
  // line that gave it first.
  void claim_once(const KeywordLine& line) {
    const auto [it, fresh] = once.emplace(line.keyword(), line.number());
    if (!fresh) {
      line.fail(line.keyword() + ": given already on line " + std::to_string(it->second));
    }
  }
};

// The largest magnitudes the deck file takes: whatever the data file gets
// from them (an inertia b d^3 / 12, a load over a cell) stays within its
// 4-byte reals.
constexpr double kLongest = 1e9;          // lengths, coordinates, offsets, angles
// A breadth and depth of 1e9 give an inertia of 1e36 / 12, and a load of 1e19 over a cell of 1e9
// by 1e9 gives 1e37; both stay below the 3.4e38 of a 4-byte real.
constexpr double kLargestLoad = 1e19;     // area and line loads, unit weights
constexpr double kLargestModulus = 1e30;  // moduli, springs, given sections, coefficients

double bounded(KeywordLine& line, const char* what, double largest = kLongest) {
  const double v = line.number(what);
  // The comparison is negated so that a NaN, which compares false with everything, is refused
  // along with numbers that are too large.
  if (!(std::fabs(v) <= largest)) {
    line.fail(line.keyword() + ": " + what + " " + number_text(v) + " is beyond " +
              number_text(largest) + ", more than the data file's 4-byte reals can carry");
  }
  return v;
}

double positive(KeywordLine& line, const char* what, double largest = kLongest) {
  const double v = bounded(line, what, largest);
  if (!(v > 0.0)) line.fail(line.keyword() + ": " + what + " must be greater than 0");
  return v;
}

double not_negative(KeywordLine& line, const char* what, double largest = kLongest) {
  const double v = bounded(line, what, largest);
  if (v < 0.0) line.fail(line.keyword() + ": " + what + " must not be negative");
  return v;
}

// The text is taken as a word first so that the message can quote it as written. The range is
// tested before the cast to int, which is then exact; 2.5 fails against its floor, as does a NaN.
int whole_count(KeywordLine& line, const char* what) {
  const std::string w = line.word(what);
  const std::optional<double> v = plain_number(w);
  if (!v || *v < 1.0 || *v > 99999.0 || *v != std::floor(*v)) {
    line.fail(line.keyword() + ": " + what + " '" + w + "' is not a whole number from 1 to 99999");
  }
  return static_cast<int>(*v);
}

// Matches in any case and returns the position in kGroupNames as the Group. The closing fail does
// not return, so no value follows it.
Group group_word(KeywordLine& line) {
  const std::string w = line.word("a member group");
  for (size_t g = 0; g < kGroupCount; ++g) {
    if (upper_case(w) == upper_case(kGroupNames[g])) return static_cast<Group>(g);
  }
  line.fail(line.keyword() + ": '" + w +
            "' is no member group (girder, edge, slab, diaphragm or end)");
}

// Takes the rest of the line as groups, refusing a repeat within that line. An empty rest gives an
// empty list, and the caller decides whether that is an error.
std::vector<Group> groups_to_end(KeywordLine& line) {
  std::vector<Group> groups;
  while (!line.done()) {
    const Group g = group_word(line);
    if (std::find(groups.begin(), groups.end(), g) != groups.end()) {
      line.fail(line.keyword() + ": " + group_name(g) + " appears twice");
    }
    groups.push_back(g);
  }
  return groups;
}

// The target is a reference into the deck, so one reader serves the three heading records, each
// with its own length. The length is counted in bytes, not in displayed letters.
void read_heading(Reader& r, KeywordLine& line, std::string& text, size_t length) {
  r.claim_once(line);
  text = line.rest();
  if (text.empty()) line.fail(line.keyword() + ": the text is missing");
  if (text.size() > length) {
    line.fail(line.keyword() + ": the text is longer than the " + std::to_string(length) +
              " columns of its record");
  }
  // Where char is signed, a byte above 0x7f is negative and would pass for a control character;
  // the cast to unsigned char lets accented or UTF-8 text through.
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
    line.fail(line.keyword() + ": the text holds a control character");
  }
}

void read_project(Reader& r, KeywordLine& line) {
  read_heading(r, line, r.deck.project, kHeadingLength);
  // grelha skips heading records that begin so, as option records.
  if (r.deck.project.compare(0, 4, "OPTE") == 0) {
    line.fail(
        "PROJECT: a project heading beginning with OPTE would be skipped as an option record");
  }
}
void read_client(Reader& r, KeywordLine& line) {
  read_heading(r, line, r.deck.client, kHeadingLength);
}
void read_name(Reader& r, KeywordLine& line) {
  read_heading(r, line, r.deck.grid_name, kGridNameLength);
}

void read_spans(Reader& r, KeywordLine& line) {
  r.claim_once(line);
  // The line number is kept because spans are also measured against the whole deck, which has to
  // wait for WIDTH.
  r.deck.spans_line = line.number();
  while (!line.done()) r.deck.spans.push_back(positive(line, "a span"));
  if (r.deck.spans.empty()) line.fail("SPANS: no span");
}

void read_width(Reader& r, KeywordLine& line) {
  r.claim_once(line);
  r.deck.width_line = line.number();
  r.deck.width = positive(line, "the width");
  line.end();
}

// GIRDERS n SPACING s (centred on the width, placed once the width is
// known) or GIRDERS AT y1 y2 ...
void read_girders(Reader& r, KeywordLine& line) {
  r.claim_once(line);
  r.deck.girders_line = line.number();
  if (line.take("AT")) {
    while (!line.done()) {
      const double y = bounded(line, "an offset");
      // Strict growth excludes two girders at one offset and lets place_girders take the first and
      // last entries as the outermost. The width may still be unknown, so the outer limits are
      // tested there.
      if (!r.deck.girders.empty() && !(y > r.deck.girders.back())) {
        line.fail("GIRDERS: the offsets must grow from the edge y = 0 across the deck");
      }
      r.deck.girders.push_back(y);
    }
    if (r.deck.girders.empty()) line.fail("GIRDERS: no offset after AT");
    return;
  }
  const int count = whole_count(line, "the number of girders");
  double spacing = 0.0;
  // A single girder needs no spacing: it stays at 0 from the centre line whatever the spacing is.
  if (line.take("SPACING")) {
    spacing = positive(line, "the spacing");
  } else if (count > 1) {
    line.fail("GIRDERS: SPACING s expected after the number of girders (or AT and the offsets)");
  }
  line.end();
  // From the deck's centre line until the width is known.
  for (int k = 0; k < count; ++k) {
    // Four girders at 2.6 get -3.9, -1.3, 1.3 and 3.9; on a width of 10, place_girders moves them
    // to 1.1, 3.7, 6.3 and 8.9. Dividing by 2.0 keeps the half that an even count needs.
    r.deck.girders.push_back((k - (count - 1) / 2.0) * spacing);
  }
  r.deck.girders_centred = true;
}

// The index of the next word among `words` (any case); `expected` says what
// the line wants otherwise.
size_t one_of(KeywordLine& line, std::initializer_list<const char*> words, const char* expected) {
  // The result is the word's place in the caller's list, and callers compare it with fixed
  // numbers, so reordering a list changes what its words mean.
  size_t k = 0;
  for (const char* w : words) {
    if (line.take(w)) return k;
    ++k;
  }
  line.fail(line.keyword() + ": " + expected);
}

void read_edges(Reader& r, KeywordLine& line) {
  r.claim_once(line);
  r.deck.edges =
      one_of(line, {"FREE", "MEMBERS"},
             "FREE (the transverse members cantilevered out) or MEMBERS (edge members)") == 0
          ? Edges::kFree
          : Edges::kMembers;
  line.end();
}

void read_skew(Reader& r, KeywordLine& line) {
  r.claim_once(line);
  r.deck.skew_line = line.number();
  r.deck.skew = bounded(line, "the skew angle");
  line.end();
  // Exactly 90 degrees either way is refused too.
  if (!(std::fabs(r.deck.skew) < 90.0)) {
    line.fail("SKEW: the angle must lie between -90 and 90 degrees (0 for square supports)");
  }
}

void read_mesh(Reader& r, KeywordLine& line) {
  r.claim_once(line);
  r.deck.mesh_line = line.number();
  r.deck.mesh = one_of(line, {"OBLIQUE", "ORTHOGONAL"}, "OBLIQUE or ORTHOGONAL expected") == 0
                    ? MeshKind::kOblique
                    : MeshKind::kOrthogonal;
  // LIMIT is looked for after OBLIQUE alone; after ORTHOGONAL it is left on the line for
  // line.end() to deal with. Without it the limit keeps the value DeckInput starts with.
  if (r.deck.mesh == MeshKind::kOblique && line.take("LIMIT")) {
    r.deck.oblique_limit = bounded(line, "the limit");
    if (!(r.deck.oblique_limit >= 0.0 && r.deck.oblique_limit < 90.0)) {
      line.fail("MESH: the oblique mesh's limit must lie from 0 to below 90 degrees");
    }
  }
  line.end();
}

void read_transverse(Reader& r, KeywordLine& line) {
  r.claim_once(line);
  r.deck.transverse_line = line.number();
  // A TRANSVERSE line fills either the spacing or the counts. Later checks rely on this: a spacing
  // of 0 means that counts were given, and an empty count list means a spacing.
  if (one_of(line, {"SPACING", "COUNT"}, "SPACING s or COUNT n (bays per span) expected") == 0) {
    r.deck.spacing = positive(line, "the spacing");
    line.end();
    return;
  }
  while (!line.done()) r.deck.counts.push_back(whole_count(line, "a number of bays"));
  if (r.deck.counts.empty()) line.fail("TRANSVERSE: no number of bays after COUNT");
}

void read_diaphragms(Reader& r, KeywordLine& line) {
  if (r.deck.diaphragms_line == 0) r.deck.diaphragms_line = line.number();
  line.expect_word("AT");
  // DIAPHRAGMS may be given on several lines, whose positions add up. Comparing with the size
  // before this line catches an empty one even when earlier lines gave positions; messages name
  // the first line.
  const size_t before = r.deck.diaphragms.size();
  while (!line.done()) r.deck.diaphragms.push_back(bounded(line, "a position"));
  if (r.deck.diaphragms.size() == before) line.fail("DIAPHRAGMS: no position after AT");
}

// Returns an index into the materials, which stays good because materials are only appended. The
// name must match in case as well, unlike group and region names.
size_t material_named(const Reader& r, const KeywordLine& line, const std::string& name) {
  for (size_t m = 0; m < r.deck.materials.size(); ++m) {
    if (r.deck.materials[m].name == name) return m;
  }
  line.fail(line.keyword() + ": no MATERIAL " + name + " above this line");
}

// SECTION group A a I i J j H h | RECTANGLE b d | SLAB d | TBEAM bw h bf hf,
// then MATERIAL name (the first material when left out).
void read_section(Reader& r, KeywordLine& line) {
  const Group g = group_word(line);
  // SECTION is repeated for different groups, so claim_once would refuse the second one. The
  // group's own slot shows instead whether it already has a section.
  std::optional<Section>& slot = r.deck.sections[static_cast<size_t>(g)];
  if (slot) {
    line.fail(std::string("SECTION: group ") + group_name(g) + " has a section on line " +
              std::to_string(slot->line));
  }
  Section s;
  s.line = line.number();
  if (line.take("RECTANGLE")) {
    s.shape = Section::Shape::kRectangle;
    s.breadth = positive(line, "the breadth");
    s.depth = positive(line, "the depth");
  } else if (line.take("SLAB")) {
    s.shape = Section::Shape::kSlab;
    s.depth = positive(line, "the slab's depth");
  } else if (line.take("TBEAM")) {
    s.shape = Section::Shape::kTBeam;
    s.web = positive(line, "the web's breadth");
    s.height = positive(line, "the height");
    s.flange = positive(line, "the flange's breadth");
    s.flange_depth = positive(line, "the flange's thickness");
    // A flange just as wide as the web is accepted, but its thickness must be less than the
    // height. TBEAM 0.4 1.2 2.5 0.2 passes both tests: 2.5 is not below 0.4, and 0.2 is below 1.2.
    if (s.flange < s.web) line.fail("SECTION: the T beam's flange is narrower than its web");
    if (!(s.flange_depth < s.height)) {
      line.fail("SECTION: the T beam's flange is as thick as the beam is high");
    }
  } else {
    // With no shape word the line must give A, I, J and H in that order. Area and inertia must be
    // above 0, while torsion and height may be 0.
    s.shape = Section::Shape::kGiven;
    line.expect_word("A");
    s.area = positive(line, "the area", kLargestModulus);
    line.expect_word("I");
    s.inertia = positive(line, "the bending inertia", kLargestModulus);
    line.expect_word("J");
    s.torsion = not_negative(line, "the torsion constant", kLargestModulus);
    line.expect_word("H");
    s.height = not_negative(line, "the height");
  }
  if (line.take("MATERIAL")) {
    // The index can be taken at once because the material must stand above this line. With the
    // name left out, there must still be a material above for the section to use.
    s.material = material_named(r, line, line.word("the material's name"));
  } else if (r.deck.materials.empty()) {
    line.fail("SECTION: no MATERIAL above this line");
  }
  line.end();
  slot = s;
}

// MATERIAL name E e (G g | POISSON nu) [WEIGHT w] [THERMAL a]
void read_material(Reader& r, KeywordLine& line) {
  Material m;
  m.line = line.number();
  m.name = line.name("the material's name", kDeckNameLength);
  // Names are compared exactly, so two that differ in case are two materials, and material_named
  // tells them apart in the same way.
  for (const Material& other : r.deck.materials) {
    if (other.name == m.name) {
      line.fail("MATERIAL: " + m.name + " is defined already on line " +
                std::to_string(other.line));
    }
  }
  line.expect_word("E");
  m.e = positive(line, "Young's modulus", kLargestModulus);
  if (line.take("G")) {
    m.g = positive(line, "the shear modulus", kLargestModulus);
  } else if (line.take("POISSON")) {
    const double nu = line.number("Poisson's ratio");
    // A ratio of -1 would make the divisor below zero. For E 3e7 and a ratio of 0.2 the shear
    // modulus becomes 3e7 / 2.4 = 1.25e7.
    if (!(nu > -1.0 && nu <= 0.5)) {
      line.fail("MATERIAL: Poisson's ratio must lie above -1 and at most 0.5");
    }
    m.g = m.e / (2.0 * (1.0 + nu));
  } else {
    line.fail("MATERIAL: G (the shear modulus) or POISSON (the ratio) expected after E");
  }
  if (line.take("WEIGHT")) m.weight = not_negative(line, "the unit weight", kLargestLoad);
  // The coefficient is limited in magnitude only, so a negative one is accepted. WEIGHT has to
  // come before THERMAL when both are given.
  if (line.take("THERMAL")) m.thermal = bounded(line, "the thermal coefficient", kLargestModulus);
  line.end();
  // The size is tested before the new material is added, so the tenth is taken and the eleventh
  // refused.
  if (r.deck.materials.size() == 10) line.fail("MATERIAL: more than the 10 materials of grelha");
  r.deck.materials.push_back(m);
}

Restraint restraint_words(KeywordLine& line, bool free_allowed) {
  Restraint rs;
  // The shorter list lacks FREE, so its index is doubled: HELD stays 0 and SPRING goes from 1 to
  // 2. Both lists can then be decoded by the same test below.
  const size_t k = free_allowed
                       ? one_of(line, {"HELD", "FREE", "SPRING"}, "HELD, FREE or SPRING k expected")
                       : one_of(line, {"HELD", "SPRING"}, "HELD or SPRING k expected") * 2;
  rs.kind = k == 0   ? Restraint::Kind::kHeld
            : k == 1 ? Restraint::Kind::kFree
                     : Restraint::Kind::kSpring;
  if (rs.kind == Restraint::Kind::kSpring)
    rs.stiffness = positive(line, "the spring stiffness", kLargestModulus);
  return rs;
}

// BEARINGS [HELD | SPRING k] [TWIST HELD | FREE | SPRING k]
void read_bearings(Reader& r, KeywordLine& line) {
  r.claim_once(line);
  r.deck.bearings.line = line.number();
  // The vertical part may be left out, so the next word is looked at without being taken. BEARINGS
  // TWIST SPRING 1e4 leaves the vertical restraint at its starting value; done() comes first
  // because there may be no word to look at.
  if (!line.done() && upper_case(line.peek()) != "TWIST") {
    r.deck.bearings.vertical = restraint_words(line, false);
  }
  if (line.take("TWIST")) r.deck.bearings.twist = restraint_words(line, true);
  line.end();
}

void read_hinged(Reader& r, KeywordLine& line) {
  if (r.deck.hinged_line == 0) r.deck.hinged_line = line.number();
  // HINGED lines add up, and the first one's number is kept for messages. Groups along the deck
  // are refused here, so the hinged list holds slab, diaphragm and end alone.
  for (Group g : groups_to_end(line)) {
    if (runs_along(g)) {
      line.fail(
          std::string("HINGED: ") + group_name(g) +
          " runs along the deck; only the groups across it (slab, diaphragm, end) are hinged");
    }
    r.deck.hinged.push_back(g);
  }
  if (r.deck.hinged.empty()) line.fail("HINGED: no member group");
}

void read_diagrams(Reader& r, KeywordLine& line) {
  if (r.deck.diagrams_line == 0) r.deck.diagrams_line = line.number();
  // GIRDERS with an S introduces girder numbers counted from 1, while the group word girder goes
  // through groups_to_end. The plural has to be tried first, since group_word would refuse it.
  if (line.take("GIRDERS")) {
    while (!line.done()) r.deck.diagram_girders.push_back(whole_count(line, "a girder"));
    if (r.deck.diagram_girders.empty()) line.fail("DIAGRAMS: no girder after GIRDERS");
    return;
  }
  const std::vector<Group> groups = groups_to_end(line);
  if (groups.empty()) line.fail("DIAGRAMS: no member group (or GIRDERS and their numbers)");
  r.deck.diagram_groups.insert(r.deck.diagram_groups.end(), groups.begin(), groups.end());
}

// Regions and lines share one set of names, compared in any case. The comma expression stores the
// line of the earlier definition before returning true; where is left untouched when the name is
// free.
bool taken_name(const Reader& r, const std::string& name, long& where) {
  for (const Region& g : r.deck.regions) {
    if (upper_case(g.name) == upper_case(name)) return where = g.line, true;
  }
  for (const NamedLine& p : r.deck.paths) {
    if (upper_case(p.name) == upper_case(name)) return where = p.line, true;
  }
  return false;
}

void add_region(Reader& r, const KeywordLine& line, Region g) {
  long where = 0;
  if (taken_name(r, g.name, where)) {
    // The region of the whole deck comes from no line of the file, so a line number that is not
    // above 0 is reported as the whole deck.
    line.fail(line.keyword() + ": the name " + g.name + " is taken " +
              (where > 0 ? "on line " + std::to_string(where) : std::string("by the whole deck")));
  }
  r.deck.regions.push_back(std::move(g));
}

// Checks the order of the two offsets, equal ones being refused. Whether they lie on the deck is
// left to check_offsets, as WIDTH may come later.
void strip_offsets(KeywordLine& line, Region& g) {
  line.expect_word("FROM");
  g.from = bounded(line, "the first offset");
  line.expect_word("TO");
  g.to = bounded(line, "the second offset");
  line.end();
  if (!(g.to > g.from)) line.fail(line.keyword() + ": TO must lie beyond FROM");
}

// CARRIAGEWAY FROM y1 TO y2 (the region carriageway), FOOTWAY name FROM y1
// TO y2.
void read_strip(Reader& r, KeywordLine& line, bool named) {
  Region g;
  g.kind = Region::Kind::kStrip;
  g.line = line.number();
  // The carriageway's name is fixed, so a second CARRIAGEWAY line fails in add_region as a name
  // already taken, without claim_once. A footway called carriageway clashes in the same way.
  g.name = named ? line.name("the footway's name", kDeckNameLength) : kCarriageway;
  strip_offsets(line, g);
  add_region(r, line, g);
}

// These two give read_strip the two-argument form that the keyword table calls.
void read_carriageway(Reader& r, KeywordLine& line) { read_strip(r, line, false); }
void read_footway(Reader& r, KeywordLine& line) { read_strip(r, line, true); }

void read_polygon(Reader& r, KeywordLine& line) {
  Region g;
  g.kind = Region::Kind::kPolygon;
  g.line = line.number();
  g.name = line.name("the polygon's name", kDeckNameLength);
  // Numbers are taken in pairs, so an odd one at the end fails for want of its Y. Corners are not
  // held to the deck's width, as strips are.
  while (!line.done()) {
    PlanXY p;
    p.x = bounded(line, "X of a corner");
    p.y = bounded(line, "Y of the corner");
    g.corners.push_back(p);
  }
  if (g.corners.size() < 3) line.fail("POLYGON: fewer than three corners");
  add_region(r, line, g);
}

void read_path(Reader& r, KeywordLine& line) {
  NamedLine p;
  p.line = line.number();
  p.name = line.name("the line's name", kDeckNameLength);
  // AT gives a line along the deck by its offset across the width; otherwise both end points are
  // given. The offset form alone is later held to the width.
  if (line.take("AT")) {
    p.along = true;
    p.offset = bounded(line, "the offset");
  } else {
    line.expect_word("FROM");
    p.from.x = bounded(line, "X of the start");
    p.from.y = bounded(line, "Y of the start");
    line.expect_word("TO");
    p.to.x = bounded(line, "X of the end");
    p.to.y = bounded(line, "Y of the end");
    // The ends are compared exactly: the line is refused only when both coordinates agree.
    if (p.from.x == p.to.x && p.from.y == p.to.y) line.fail("LINE: it starts where it ends");
  }
  line.end();
  long where = 0;
  if (taken_name(r, p.name, where)) {
    line.fail("LINE: the name " + p.name + " is taken " +
              (where > 0 ? "on line " + std::to_string(where) : std::string("by the whole deck")));
  }
  r.deck.paths.push_back(p);
}

void read_load(Reader& r, KeywordLine& line) {
  LoadGroup l;
  l.line = line.number();
  l.name = line.name("the load case's name", kDeckNameLength);
  line.end();
  // grelha ends its load cases at a header record that begins so.
  if (l.name.compare(0, 4, "FIME") == 0) {
    line.fail("LOAD: a load case named FIME... would end the data file's load cases");
  }
  for (const LoadGroup& other : r.deck.loads) {
    // Side files are named after the cases, and Windows names ignore case.
    if (upper_case(other.name) == upper_case(l.name)) {
      line.fail("LOAD: the load case " + other.name + " of line " + std::to_string(other.line) +
                " has the same side files");
    }
  }
  // The new group becomes the last one, which is where the load lines below it are added.
  r.deck.loads.push_back(l);
}

LoadGroup& current_load(Reader& r, const KeywordLine& line) {
  // in_load is true only after a LOAD line or one of its parts, so there is at least one group and
  // back() is valid. The reference lasts until another group is added.
  if (!r.in_load) line.fail(line.keyword() + ": belongs under a LOAD line (a load group)");
  return r.deck.loads.back();
}

void read_self_weight(Reader& r, KeywordLine& line) {
  LoadGroup& load = current_load(r, line);
  // The search includes the current group, so a second SELFWEIGHT is refused both under the same
  // LOAD and under another.
  for (const LoadGroup& other : r.deck.loads) {
    if (other.self_weight) {
      line.fail("SELFWEIGHT: the self weight is in load case " + other.name + " already (line " +
                std::to_string(other.self_weight->line) + "); it is taken once");
    }
  }
  SelfWeight w;
  w.line = line.number();
  if (line.take("CROSSSECTION")) {
    w.cross_section = true;
    w.area = positive(line, "the cross-section's area", kLargestModulus);
    if (line.take("MATERIAL")) w.material = material_named(r, line, line.word("the material"));
    line.end();
  } else {
    // No words after SELFWEIGHT leave the list empty, which is accepted here although HINGED and
    // DIAGRAMS want a group.
    w.groups = groups_to_end(line);
  }
  load.self_weight = w;
}

// AREALOAD q ON region, LINELOAD w ON line.
void read_spread(Reader& r, KeywordLine& line, const char* what, const char* on,
                 std::vector<SpreadLoad> LoadGroup::*list) {
  // The pointer to member picks the list, so area and line loads share one reader. A negative load
  // is accepted and a zero one refused. The target is kept by name and looked up after the last
  // line, so it may be defined below the load.
  LoadGroup& load = current_load(r, line);
  SpreadLoad l;
  l.line = line.number();
  l.load = bounded(line, what, kLargestLoad);
  if (l.load == 0.0) line.fail(line.keyword() + ": a load of 0");
  line.expect_word("ON");
  l.on = line.word(on);
  line.end();
  (load.*list).push_back(l);
}

void read_area_load(Reader& r, KeywordLine& line) {
  read_spread(r, line, "the load per unit area", "the region", &LoadGroup::areas);
}

void read_line_load(Reader& r, KeywordLine& line) {
  read_spread(r, line, "the load per unit length", "the line", &LoadGroup::lines);
}

struct KeywordEntry {
  const char* keyword;
  void (*read)(Reader&, KeywordLine&);
  bool load_part;  // continues the LOAD above it
};

// A new keyword needs its reader and one row here; the message for an unknown keyword lists the
// rows in this order. LOAD itself is not marked as a part, since it opens a group and does not
// need one above it.
const KeywordEntry kKeywords[] = {
    {"PROJECT", read_project, false},
    {"CLIENT", read_client, false},
    {"NAME", read_name, false},
    {"SPANS", read_spans, false},
    {"WIDTH", read_width, false},
    {"GIRDERS", read_girders, false},
    {"EDGES", read_edges, false},
    {"SKEW", read_skew, false},
    {"MESH", read_mesh, false},
    {"TRANSVERSE", read_transverse, false},
    {"DIAPHRAGMS", read_diaphragms, false},
    {"SECTION", read_section, false},
    {"MATERIAL", read_material, false},
    {"BEARINGS", read_bearings, false},
    {"HINGED", read_hinged, false},
    {"DIAGRAMS", read_diagrams, false},
    {"CARRIAGEWAY", read_carriageway, false},
    {"FOOTWAY", read_footway, false},
    {"POLYGON", read_polygon, false},
    {"LINE", read_path, false},
    {"LOAD", read_load, false},
    {"SELFWEIGHT", read_self_weight, true},
    {"AREALOAD", read_area_load, true},
    {"LINELOAD", read_line_load, true},
};

std::string keyword_list() {
  std::string list;
  for (const KeywordEntry& e : kKeywords) list += std::string(list.empty() ? "" : " ") + e.keyword;
  return list;
}

[[noreturn]] void fail_at(const DeckInput& deck, long line, const std::string& problem) {
  input_error(deck.file_name, line, problem);
}

void require(const DeckInput& deck, bool given, const char* keyword, const char* what) {
  if (!given) fail_at(deck, 0, std::string("no ") + keyword + " line: " + what);
}

// The girders against the width, now that both are known.
void place_girders(DeckInput& deck) {
  const double b = deck.width;
  // Leaves room for rounding: on a width of 9, a girder may lie up to 9e-9 beyond an edge.
  const double tolerance = 1e-9 * b;
  if (deck.girders_centred) {
    for (double& y : deck.girders) y += b / 2.0;
    // Clearing the flag marks the offsets as measured from the edge y = 0, so the shift is not
    // applied a second time.
    deck.girders_centred = false;
  }
  for (double y : deck.girders) {
    if (y < -tolerance || y > b + tolerance) {
      fail_at(deck, deck.girders_line,
              "GIRDERS: a girder at " + number_text(y) + " lies outside the width 0 to " +
                  number_text(b));
    }
  }
  // A girder let through by the tolerance is set exactly on the edge. The offsets grow, so only
  // the first can lie below 0 and only the last beyond the width.
  deck.girders.front() = std::max(deck.girders.front(), 0.0);
  deck.girders.back() = std::min(deck.girders.back(), b);
}

// Lengths far below the deck's size would make bars that grelha's
// reduction cannot tell from nothing.
void check_proportions(const DeckInput& deck) {
  double length = 0.0;
  for (double span : deck.spans) length += span;
  // Spans of 20 and 20 on a width of 9 give 49e-6, so anything shorter than 0.000049 is refused.
  const double shortest = 1e-6 * (length + deck.width);
  const auto refuse = [&](long line, const char* what, double v) {
    fail_at(deck, line,
            std::string(what) + " " + number_text(v) +
                " is shorter than a millionth of the deck's length and width");
  };
  for (double span : deck.spans) {
    if (span < shortest) refuse(deck.spans_line, "SPANS: a span of", span);
  }
  if (deck.width < shortest) refuse(deck.width_line, "WIDTH: the width", deck.width);
  // The gaps are measured between placed girders, which covers both forms of GIRDERS. A single
  // girder has no gap to test.
  for (size_t k = 1; k < deck.girders.size(); ++k) {
    const double gap = deck.girders[k] - deck.girders[k - 1];
    if (gap < shortest) refuse(deck.girders_line, "GIRDERS: two girders", gap);
  }
  // A spacing of 0 means that COUNT was used, and there is nothing to measure.
  if (deck.spacing > 0.0 && deck.spacing < shortest) {
    refuse(deck.transverse_line, "TRANSVERSE: the spacing", deck.spacing);
  }
}

void check_spans_and_bays(const DeckInput& deck) {
  // Two spans take one count or two; three counts are refused. The list is empty when a spacing
  // was given.
  if (!deck.counts.empty() && deck.counts.size() != 1 && deck.counts.size() != deck.spans.size()) {
    fail_at(deck, deck.transverse_line,
            "TRANSVERSE: " + std::to_string(deck.counts.size()) + " counts for " +
                std::to_string(deck.spans.size()) + " spans (give one for all, or one a span)");
  }
}

void check_offsets(const DeckInput& deck) {
  const double b = deck.width, tolerance = 1e-9 * b;
  // The same tolerance as for the girders, but here the offsets are left as given and not moved
  // onto the edge.
  const auto inside = [&](double y) { return y >= -tolerance && y <= b + tolerance; };
  for (const Region& g : deck.regions) {
    if (g.kind == Region::Kind::kStrip && !(inside(g.from) && inside(g.to))) {
      fail_at(deck, g.line,
              "the strip " + g.name + " reaches beyond the width 0 to " + number_text(b));
    }
  }
  for (const NamedLine& p : deck.paths) {
    if (p.along && !inside(p.offset)) {
      fail_at(deck, p.line,
              "LINE " + p.name + ": the offset lies outside the width 0 to " + number_text(b));
    }
  }
}

void check_load_references(const DeckInput& deck) {
  for (const LoadGroup& l : deck.loads) {
    // A LOAD line with nothing under it would be an empty load case, so it is refused at its own
    // line.
    if (!l.self_weight && l.areas.empty() && l.lines.empty()) {
      fail_at(deck, l.line, "LOAD " + l.name + ": no SELFWEIGHT, AREALOAD or LINELOAD follows it");
    }
    for (const SpreadLoad& a : l.areas) {
      // The lookup ignores case and happens after the last line, so the region's line may stand
      // above or below the load. The name deck is found in every file.
      if (find_region(deck, a.on) == nullptr) {
        fail_at(deck, a.line,
                "AREALOAD: no region " + a.on + " (deck, carriageway, a FOOTWAY or a POLYGON)");
      }
    }
    for (const SpreadLoad& p : l.lines) {
      if (find_path(deck, p.on) == nullptr) fail_at(deck, p.line, "LINELOAD: no LINE " + p.on);
    }
  }
}

// The order matters: place_girders uses the first and last girder and the width, so these must be
// known to exist, and check_proportions needs the girders in their final places. The width is
// tested by its value, since read_width accepts none that is 0.
void finish(DeckInput& deck) {
  require(deck, !deck.spans.empty(), "SPANS", "the span lengths along the deck are needed");
  require(deck, deck.width > 0.0, "WIDTH", "the deck's width is needed");
  require(deck, !deck.girders.empty(), "GIRDERS", "the girders (a count and spacing, or offsets)");
  place_girders(deck);
  check_proportions(deck);
  require(deck, deck.transverse_line != 0, "TRANSVERSE",
          "the transverse lines' spacing or their count per span");
  require(deck, !deck.materials.empty(), "MATERIAL", "a material is needed");
  check_spans_and_bays(deck);
  check_offsets(deck);
  check_load_references(deck);
}

}  // namespace

const char* group_name(Group g) { return kGroupNames[static_cast<size_t>(g)]; }

// Separates the groups along the deck from those across it, which are slab, diaphragm and end.
bool runs_along(Group g) { return g == Group::kGirder || g == Group::kEdge; }

// Regions and lines share their names, which differ in more than the
// letters' case: a name is found in any case.
const Region* find_region(const DeckInput& deck, const std::string& name) {
  // The result points into the deck's own list and is good only while that list stays unchanged.
  // Null means that no region has the name.
  for (const Region& g : deck.regions) {
    if (upper_case(g.name) == upper_case(name)) return &g;
  }
  return nullptr;
}

const NamedLine* find_path(const DeckInput& deck, const std::string& name) {
  for (const NamedLine& p : deck.paths) {
    if (upper_case(p.name) == upper_case(name)) return &p;
  }
  return nullptr;
}

DeckInput read_deck_input(std::istream& in, const std::string& file_name) {
  Reader r;
  r.deck.file_name = file_name;
  Region whole;
  whole.name = kDeckRegion;
  // Entered before the first line so that the name is known to loads and already taken when a
  // FOOTWAY or POLYGON asks for it.
  r.deck.regions.push_back(whole);
  read_keyword_lines(in, file_name, [&](KeywordLine& line) {
    const KeywordEntry* entry = nullptr;
    for (const KeywordEntry& e : kKeywords) {
      if (line.keyword() == e.keyword) entry = &e;
    }
    if (entry == nullptr) {
      line.fail("unknown keyword '" + line.keyword() + "' (" + keyword_list() + ")");
    }
    entry->read(r, line);
    // Set after the reader has run, so a load part still sees the state left by the line above.
    // Any other keyword closes the group: an AREALOAD after a FOOTWAY line needs a new LOAD. LOAD
    // is recognised by its reader because its row is not marked as a part.
    r.in_load = entry->load_part || entry->read == read_load;
  });
  // The lines may come in almost any order, so checks that compare them wait until the whole file
  // has been read.
  finish(r.deck);
  return r.deck;
}

}  // namespace grelha
