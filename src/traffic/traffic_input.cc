// Reading UNITS, CARRIAGEWAY, FOOTWAY and LOADMODEL lines.
#include "traffic/traffic_input.h"

#include <cmath>
#include <string_view>

namespace grelha {
namespace {

// A code or model name without its dashes, in upper case: "EN 1991-2" is
// written EN1991-2 or EN19912, "TB-450" TB450.
std::string plain_name(const std::string& word) {
  std::string s;
  for (char c : upper_case(word)) {
    if (c != '-' && c != '_') s += c;
  }
  return s;
}

// Both names must be stored as plain_name returns them, in upper case without dashes or
// underscores, because the lookup compares them exactly.
struct ModelName {
  const char* code;
  const char* model;
  CodeModelKind kind;
};
constexpr ModelName kModelNames[] = {
    {"NBR7188", "TB450", CodeModelKind::kTb450}, {"NBR7188", "TB240", CodeModelKind::kTb240},
    {"EN19912", "LM1", CodeModelKind::kLm1},     {"EN19912", "LM2", CodeModelKind::kLm2},
    {"AASHTO", "HL93", CodeModelKind::kHl93},    {"AASHTOLRFD", "HL93", CodeModelKind::kHl93},
};

void strip_offsets(KeywordLine& line, double& from, double& to) {
  line.expect_word("FROM");
  from = line.number("the right-hand offset");
  line.expect_word("TO");
  to = line.number("the left-hand offset");
  // Written as a negation so that equal offsets and a NaN fail along with reversed ones.
  if (!(to > from)) line.fail(line.keyword() + ": TO must lie beyond FROM");
}

// A kerb's points "s t" while numbers follow, s increasing along the
// traffic.
std::vector<KerbPoint> kerb_points(KeywordLine& line, const char* kerb) {
  std::vector<KerbPoint> points;
  // Stops at the first word that is not a number and leaves it unread, so the caller can take LEFT
  // or an option such as GRID next.
  while (!line.done() && plain_number(line.peek())) {
    KerbPoint p;
    p.s = line.number("s of a kerb's point");
    p.t = line.number("t of a kerb's point");
    // Strictly increasing, unlike the kerbs of a polygon, where two points may share one s.
    if (!points.empty() && !(p.s > points.back().s)) {
      line.fail(line.keyword() + ": the " + kerb + " kerb's s must increase along the traffic (" +
                number_text(p.s) + " after " + number_text(points.back().s) + ")");
    }
    points.push_back(p);
  }
  if (points.empty()) line.fail(line.keyword() + ": " + kerb + " needs the kerb's points s t");
  return points;
}

// FROM t1 TO t2, RIGHT s t ... LEFT s t ..., or POLYGON x y ...: the
// checks that need no direction of traffic.
void read_outline(KeywordLine& line, StripOutline& o) {
  // Polylines and straight strips leave here with their kerbs complete. A polygon gets only its
  // outline checked, since its kerbs depend on the direction of traffic, which is read after the
  // outline or on another line; finish_traffic_input derives them.
  if (line.take("RIGHT")) {
    o.shape = StripShape::kPolylines;
    o.kerbs.right = kerb_points(line, "RIGHT");
    line.expect_word("LEFT");
    o.kerbs.left = kerb_points(line, "LEFT");
    double s = 0.0;
    if (kerbs_cross(o.kerbs, s)) {
      line.fail(line.keyword() + ": the LEFT kerb does not lie beyond the RIGHT one at s = " +
                number_text(s) + " (the kerbs meet or cross)");
    }
  } else if (line.take("POLYGON")) {
    o.shape = StripShape::kPolygon;
    while (!line.done() && plain_number(line.peek())) {
      KerbPoint p;
      // For a polygon the fields s and t hold the plan coordinates x and y, not station and
      // offset.
      p.s = line.number("x of a vertex");
      p.t = line.number("y of a vertex");
      o.polygon.push_back(p);
    }
    const std::string fault = polygon_outline_fault(o.polygon);
    if (!fault.empty()) line.fail(line.keyword() + ": POLYGON: " + fault);
  } else {
    strip_offsets(line, o.from, o.to);
    // A straight strip gets kerbs as well as from and to, so that strips_overlap can compare it
    // with a shaped one.
    o.kerbs = straight_kerbs(o.from, o.to);
  }
}

// The word options of a model; false when the word is none of them.
bool read_word_option(LoadModel& m, KeywordLine& line, const std::string& key) {
  // These words count only for their own kinds of model; elsewhere they return false and
  // read_option looks them up in the model's table.
  const bool nbr = m.kind == CodeModelKind::kTb450 || m.kind == CodeModelKind::kTb240;
  if (nbr && key == "MATERIAL") {
    const std::string w = upper_case(line.word("the deck's material"));
    if (w == "STEEL") {
      m.steel = true;
    } else if (w == "CONCRETE" || w == "COMPOSITE") {
      m.steel = false;
    } else {
      line.fail("LOADMODEL: MATERIAL is CONCRETE, COMPOSITE or STEEL, not '" + w + "'");
    }
    return true;
  }
  // Joint positions are in the data file's units as written; finish_traffic_input converts only
  // the table's values.
  if (nbr && key == "JOINTS") {
    while (!line.done() && plain_number(line.peek())) m.joints.push_back(line.number(""));
    if (m.joints.empty()) line.fail("LOADMODEL: JOINTS needs the positions along the traffic");
    return true;
  }
  if (m.kind == CodeModelKind::kLm1 && key == "FOOTWAYS") {
    m.footways = true;
    return true;
  }
  return false;
}

void read_option(LoadModel& m, KeywordLine& line) {
  const std::string key = upper_case(line.word("an option"));
  if (read_word_option(m, line, key)) return;
  const CodeModelTable& t = m.table();
  for (size_t k = 0; k < t.count; ++k) {
    if (key != t.parameters[k].key) continue;
    // The flag, not the value, detects a repeat, since an override may equal the default.
    if (m.given[k]) line.fail("LOADMODEL: " + key + " is given twice");
    const double v = line.number("the option's value");
    // A load or a factor of 0 leaves that part of the model out; a length
    // or an angle of 0 places nothing.
    const CodeDimension d = t.parameters[k].dimension;
    const bool may_vanish = d != CodeDimension::kLength && d != CodeDimension::kAngle;
    // For example UDL1 0 is accepted and drops that load, while a lane width of 0 is refused. The
    // negated comparison also refuses a NaN.
    if (!(v > 0.0) && !(v == 0.0 && may_vanish)) {
      line.fail("LOADMODEL: " + key +
                (may_vanish ? " must not be negative" : " must be greater than 0"));
    }
    // Beyond these no load model of a bridge (in kN and m): the lattice's
    // steps and the products of the loads stay far inside their types.
    const double most = d == CodeDimension::kLength  ? 100.0
                        : d == CodeDimension::kAngle ? 90.0
                                                     : 1e6;
    // The limits apply to kN and m, because conversion waits for finish_traffic_input. Even in a
    // file in mm a lane width is written 3; 3000 would exceed the 100 allowed for a length.
    if (v > most) line.fail("LOADMODEL: " + key + " must be at most " + number_text(most));
    // The string_view makes this compare the text; == between two char pointers would compare
    // addresses.
    if (std::string_view(t.parameters[k].key) == "AXLES" &&
        (v < 1.0 || v > 20.0 || v != std::floor(v))) {
      line.fail("LOADMODEL: AXLES is a whole number from 1 to 20");
    }
    m.values[k] = v;
    m.given[k] = true;
    return;
  }
  line.fail("LOADMODEL: '" + key + "' is no option of " + t.title +
            " (the README lists its values)");
}

}  // namespace

void read_units_line(TrafficInput& t, KeywordLine& line) {
  if (t.units.line != 0) {
    line.fail("UNITS: the units are given already on line " + std::to_string(t.units.line));
  }
  LoadUnits u;
  u.line = line.number();
  u.force = line.word("the force unit");
  u.length = line.word("the length unit");
  line.end();
  const std::optional<double> f = kilonewtons_in(u.force);
  if (!f) line.fail("UNITS: '" + u.force + "' is no force unit (N, kN, MN, kgf, tf, lbf, kip)");
  const std::optional<double> l = metres_in(u.length);
  if (!l) line.fail("UNITS: '" + u.length + "' is no length unit (mm, cm, m, in, ft)");
  // Both dereferences rely on line.fail not returning when a unit name is unknown.
  u.kilonewton = *f;
  u.metre = *l;
  t.units = u;
}

void read_carriageway_line(TrafficInput& t, KeywordLine& line) {
  if (t.carriageway.line != 0) {
    line.fail("CARRIAGEWAY: the carriageway is given already on line " +
              std::to_string(t.carriageway.line));
  }
  Carriageway c;
  c.line = line.number();
  read_outline(line, c);
  // The options may come in any order after the outline.
  while (!line.done()) {
    const std::string w = upper_case(line.word(""));
    if (w == "DIRECTION") {
      const double dx = line.number("X of the direction of traffic");
      const double dy = line.number("Y of the direction of traffic");
      const double length = std::hypot(dx, dy);
      if (!(length > 0.0)) line.fail("CARRIAGEWAY: the direction 0 0 points nowhere");
      // Stored as a unit vector, which polygon_kerbs requires: a direction of 3 4 becomes 0.6 0.8.
      c.dx = dx / length;
      c.dy = dy / length;
    } else if (w == "LANES") {
      const double n = line.number("the marked traffic lanes");
      // The range and whole-number test comes before the cast, so the conversion to int32_t is
      // exact.
      if (!(n >= 1.0 && n <= 99.0 && n == std::floor(n))) {
        line.fail("CARRIAGEWAY: LANES is a whole number from 1 to 99");
      }
      c.lanes = static_cast<int32_t>(n);
    } else if (w == "ONEWAY") {
      c.one_way = true;
    } else if (w == "GRID") {
      c.grid = line.number("the lattice step");
      // Tells finish_traffic_input to keep this step, which is already in the data file's units,
      // instead of setting its default.
      c.grid_given = true;
      if (!(c.grid > 0.0)) line.fail("CARRIAGEWAY: GRID must be greater than 0");
    } else {
      line.fail("CARRIAGEWAY: '" + w + "' is none of DIRECTION, LANES, ONEWAY and GRID");
    }
  }
  t.carriageway = c;
}

void read_footway_line(TrafficInput& t, KeywordLine& line) {
  Footway f;
  f.line = line.number();
  f.name = line.name("the footway's name", 8);
  read_outline(line, f);
  line.end();
  // Only the name is checked against the other footways. The overlap with the carriageway has to
  // wait, as the CARRIAGEWAY line may come later.
  for (const Footway& other : t.footways) {
    if (other.name == f.name) {
      line.fail("FOOTWAY: " + f.name + " is already defined on line " + std::to_string(other.line));
    }
  }
  t.footways.push_back(f);
}

void read_load_model_line(TrafficInput& t, KeywordLine& line) {
  LoadModel m;
  m.line = line.number();
  m.name = line.name("the load model's name", 8);
  const std::string code_word = line.word("the code (NBR7188, EN1991-2 or AASHTO)");
  const std::string model_word = line.word("the model");
  const std::string code = plain_name(code_word), model = plain_name(model_word);
  // Two flags, so that an unknown code and an unknown model of a known code get different
  // messages. The loop runs on after a code matches, because a code can have several rows.
  bool known_code = false, found = false;
  for (const ModelName& n : kModelNames) {
    if (code != n.code) continue;
    known_code = true;
    if (model == n.model) {
      m.kind = n.kind;
      found = true;
    }
  }
  if (!known_code) {
    line.fail("LOADMODEL: '" + code_word +
              "' is no code of the program (NBR7188, EN1991-2, AASHTO)");
  }
  if (!found) {
    line.fail("LOADMODEL: '" + model_word + "' is no model of " + code_word +
              " (NBR7188: TB-450, TB-240; EN1991-2: LM1, LM2; AASHTO: HL-93)");
  }
  const CodeModelTable& table = m.table();
  // values and given run parallel to the parameter table of the model's kind, so kind must be set
  // first, and both must be filled before read_option indexes them. The defaults go in
  // unconverted, in kN and m.
  for (size_t k = 0; k < table.count; ++k) m.values.push_back(table.parameters[k].value);
  m.given.assign(table.count, false);
  while (!line.done()) read_option(m, line);
  t.models.push_back(m);
}

// Call once, after all lines are read: the lines may come in any order, and a second call would
// convert the models' values again.
void finish_traffic_input(TrafficInput& t, const std::string& file_name) {
  // Without a load model nothing below runs: units and carriageway may be missing, and the kerbs
  // of polygons are not derived.
  if (t.models.empty()) return;
  const LoadModel& first = t.models.front();
  if (t.units.line == 0) {
    input_error(file_name, first.line,
                "LOADMODEL " + first.name +
                    ": the data file's units are not declared (a UNITS line, e.g. UNITS kN m): "
                    "the code's loads are in kN and m");
  }
  Carriageway& c = t.carriageway;
  if (c.line == 0) {
    input_error(file_name, first.line,
                "LOADMODEL " + first.name + ": no CARRIAGEWAY line says where the traffic runs");
  }
  // A polygon's kerbs are its boundary's chains along the traffic.
  const auto lay = [&](StripOutline& o, long line, const std::string& what) {
    if (o.shape != StripShape::kPolygon) return;
    const std::string fault = polygon_kerbs(o.polygon, c.dx, c.dy, o.kerbs);
    if (!fault.empty()) input_error(file_name, line, what + ": POLYGON: " + fault);
  };
  // The carriageway's kerbs must be laid before the loop, which compares each footway with them.
  lay(c, c.line, "CARRIAGEWAY");
  for (Footway& f : t.footways) {
    lay(f, f.line, "FOOTWAY " + f.name);
    double s = 0.0;
    if (!f.shaped() && !c.shaped()) {
      // Strict comparisons let strips share a kerb: a footway from 5 to 7 beside a carriageway
      // from 0 to 5 passes, since 5 < 5 is false.
      if (f.to > c.from && f.from < c.to) {
        input_error(file_name, f.line,
                    "FOOTWAY " + f.name + ": overlaps the carriageway (" + number_text(c.from) +
                        " to " + number_text(c.to) + ")");
      }
    } else if (strips_overlap(f.kerbs, c.kerbs, s)) {
      input_error(file_name, f.line,
                  "FOOTWAY " + f.name + ": overlaps the carriageway at s = " + number_text(s));
    }
  }
  // The default step is 0.1 m in the data file's length unit, so 100 when that is mm.
  if (!c.grid_given) c.grid = 0.1 * t.units.metre;
  for (LoadModel& m : t.models) {
    const CodeModelTable& table = m.table();
    for (size_t k = 0; k < table.count; ++k) {
      // Defaults and overrides are converted alike, as both are still in kN and m: with N and mm,
      // UDL1 8 becomes 8e-3.
      m.values[k] *= conversion(t.units, table.parameters[k].dimension);
    }
  }
}

}  // namespace grelha
