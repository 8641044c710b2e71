// Reading the tool's file: a line is a keyword and its words; '#' starts a
// comment; blank lines are skipped.  WHEEL and UNIFORM lines belong to the
// VEHICLE line above them.
#include "envelope/envelope_input.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>

namespace grelha {

namespace {

// At most this many positions of one vehicle on its lane: each one is a
// load case of the generated data file.
constexpr double kMostPositions = 100000.0;
// The smallest step against the distances of a lane.
constexpr double kFinestStep = 1e-9;

// What has been read so far, carried from line to line. Element k of moving_refs belongs to
// input.moving_loads[k] and waits there until resolve_moving_loads turns its names into indexes.
struct Reader {
  EnvelopeInput input;
  // Updated after a line has been read, so during the reading of a line it still describes the one
  // before.
  bool in_vehicle = false;  // the previous line was VEHICLE, WHEEL or UNIFORM
  // MOVING lines name their vehicle and lane; they may come before them.
  std::vector<std::pair<std::string, std::string>> moving_refs;
  // Influences and load models claim their names here too, so one name stands for one result
  // across all these kinds.
  std::map<std::string, long> result_names;  // moving loads, combinations, envelopes

  // emplace leaves an earlier claim as it is, so the message can give the line that took the name
  // first.
  void claim_result_name(KeywordLine& line, const std::string& name) {
    const auto [it, fresh] = result_names.emplace(name, line.number());
    if (!fresh) {
      line.fail(line.keyword() + ": the name " + name + " is already taken on line " +
                std::to_string(it->second));
    }
  }
};

// Vehicles and lanes have names of their own kind.
template <typename T>
void check_new(const std::vector<T>& defined, const std::string& name, const KeywordLine& line) {
  // Callers add the new item only after this check, or it would be found as its own duplicate.
  // Vehicles and lanes are separate lists, so a vehicle and a lane may share a name.
  for (const T& other : defined) {
    if (other.name == name) {
      line.fail(line.keyword() + ": " + name + " is already defined on line " +
                std::to_string(other.line));
    }
  }
}

// Runs once no more WHEEL or UNIFORM lines can follow: before a line of another kind and at the
// end of the file. The error is given with the vehicle's own line number, since the reader has
// moved past it by then.
void finish_vehicle(const Reader& r) {
  if (!r.in_vehicle) return;
  const Vehicle& v = r.input.vehicles.back();
  if (v.wheels.empty() && v.uniforms.empty()) {
    input_error(r.input.file_name, v.line,
                "VEHICLE " + v.name + ": no WHEEL or UNIFORM line follows it");
  }
}

void read_vehicle(Reader& r, KeywordLine& line) {
  Vehicle v;
  v.line = line.number();
  v.name = line.name("the vehicle's name", kNameLength);
  line.end();
  check_new(r.input.vehicles, v.name, line);
  // Until the next VEHICLE line this stays vehicles.back(), the one that WHEEL and UNIFORM lines
  // fill.
  r.input.vehicles.push_back(v);
}

// in_vehicle first becomes true through a VEHICLE line, because WHEEL and UNIFORM fail here
// without one, so vehicles.back() exists. The reference points into the vector and holds only
// until another vehicle is added.
Vehicle& current_vehicle(Reader& r, KeywordLine& line) {
  if (!r.in_vehicle) {
    line.fail(line.keyword() +
              ": belongs under a VEHICLE line (after it and its other WHEEL and UNIFORM lines)");
  }
  return r.input.vehicles.back();
}

void read_wheel(Reader& r, KeywordLine& line) {
  Vehicle& v = current_vehicle(r, line);
  Wheel w;
  w.along = line.number("the offset along the vehicle");
  w.across = line.number("the offset across the vehicle");
  w.load = line.number("the wheel load");
  line.end();
  // Written as a negated test so that NaN is refused too; w.load <= 0.0 would let it through.
  if (!(w.load > 0.0)) {
    line.fail("WHEEL: the wheel load is its weight, downwards, and must be greater than 0");
  }
  v.wheels.push_back(w);
}

void read_uniform(Reader& r, KeywordLine& line) {
  Vehicle& v = current_vehicle(r, line);
  UniformLoad u;
  u.load = line.number("the load per unit length");
  line.expect("FROM");
  u.from = line.number("the offset where it starts");
  line.expect("TO");
  u.to = line.number("the offset where it ends");
  line.end();
  if (!(u.load > 0.0)) {
    line.fail("UNIFORM: the load per unit length is downwards and must be greater than 0");
  }
  // Equal offsets are refused as well as reversed ones, so a stored uniform load has a length
  // above zero.
  if (!(u.to > u.from)) line.fail("UNIFORM: TO must lie beyond FROM");
  v.uniforms.push_back(u);
}

void read_lane(Reader& r, KeywordLine& line) {
  Lane lane;
  lane.line = line.number();
  lane.name = line.name("the lane's name", kNameLength);
  line.expect("START");
  lane.x = line.number("X of the start point");
  lane.y = line.number("Y of the start point");
  line.expect("DIRECTION");
  const double dx = line.number("X of the direction");
  const double dy = line.number("Y of the direction");
  line.expect("FROM");
  lane.from = line.number("the first distance");
  line.expect("TO");
  lane.to = line.number("the last distance");
  line.expect("STEP");
  lane.step = line.number("the step");
  // STEP can occur twice on the line: the one before WIDTH runs along the lane, the optional one
  // after it runs across.
  if (line.take("WIDTH")) {
    lane.width = line.number("the lane's width");
    if (!(lane.width > 0.0)) line.fail("LANE: the width must be greater than 0");
    // Without its own STEP the offset moves by a tenth of the width, 0.35 for a width of 3.5. That
    // ratio of 10 is far below the limit, so only a given step needs the count check.
    lane.across_step = lane.width / 10.0;
    if (line.take("STEP")) {
      lane.across_step = line.number("the step across the lane");
      if (!(lane.across_step > 0.0)) line.fail("LANE: the step across must be greater than 0");
      if (lane.width / lane.across_step > kMostPositions) {
        line.fail("LANE: more than 100000 positions across the width by its STEP");
      }
    }
  }
  line.end();
  // The direction is scaled to length 1, so 3 4 becomes 0.6 0.8 and distances along the lane do
  // not depend on how large the two numbers were.
  const double length = std::hypot(dx, dy);
  if (!(length > 0.0)) line.fail("LANE: the direction 0 0 points nowhere");
  lane.dx = dx / length;
  lane.dy = dy / length;
  // Must come before the division by the step below. TO equal to FROM is allowed and counts as one
  // position.
  if (!(lane.step > 0.0)) line.fail("LANE: the step must be greater than 0");
  if (lane.to < lane.from) line.fail("LANE: TO must not come before FROM");
  // FROM + k STEP must be told apart from its neighbours: a step lost in
  // the rounding of distances this large would repeat or reorder positions.
  if (lane.step < kFinestStep * std::fmax(std::fabs(lane.from), std::fabs(lane.to))) {
    line.fail("LANE: the step is too small against FROM and TO (at least 1e-9 of the larger)");
  }
  // The 1 counts the starting position: FROM 0 TO 10 STEP 0.1 makes 101.
  if ((lane.to - lane.from) / lane.step + 1.0 > kMostPositions) {
    line.fail("LANE: more than 100000 positions from FROM to TO by STEP");
  }
  check_new(r.input.lanes, lane.name, line);
  r.input.lanes.push_back(lane);
}

void read_moving(Reader& r, KeywordLine& line) {
  MovingLoad m;
  m.line = line.number();
  m.name = line.name("the moving load's name", kNameLength);
  line.expect("VEHICLE");
  std::string vehicle = line.word("the vehicle's name");
  line.expect("LANE");
  std::string lane = line.word("the lane's name");
  line.end();
  r.claim_result_name(line, m.name);
  // Both lists grow together, after the last check that can fail, which keeps their indexes
  // paired.
  r.input.moving_loads.push_back(m);
  r.moving_refs.emplace_back(vehicle, lane);
}

// Terms: [+|-] [factor] name, a sign between terms; "-0.5" is a sign and a
// factor at once.
void read_combination(Reader& r, KeywordLine& line) {
  Combination c;
  c.line = line.number();
  c.name = line.name("the combination's name", kNameLength);
  r.claim_result_name(line, c.name);
  // Traced on "1.35 G - 0.5 Q": the first term has no sign, so its factor is 1.35; then "-" sets
  // sign to -1 and 0.5 makes the factor -0.5. The names stay text and are not looked up here.
  while (!line.done()) {
    double sign = 1.0;
    if (line.peek() == "+" || line.peek() == "-") {
      sign = line.word("") == "-" ? -1.0 : 1.0;
    } else if (!c.terms.empty()) {
      // After the first term a sign is required, alone or as the first character of the factor: "G
      // -0.5 Q" passes with sign still 1 and factor -0.5, while "G 0.5 Q" is refused.
      const std::optional<double> signed_factor = plain_number(line.peek());
      const char first = line.peek().front();
      if (!signed_factor || (first != '+' && first != '-')) {
        line.fail("COMBINATION: '+' or '-' expected between terms where '" + line.peek() +
                  "' stands");
      }
    }
    CombinationTerm t;
    std::string word = line.word("a term after the sign");
    // A separate sign multiplies a factor that may have its own, so "- -0.5 Q" gives 0.5. When the
    // word is not a number it is already the name, and the sign alone is the factor.
    if (const std::optional<double> factor = plain_number(word)) {
      t.factor = sign * *factor;
      word = line.word("the name after the factor");
      if (plain_number(word)) line.fail("COMBINATION: two factors in a row ('" + word + "')");
    } else {
      t.factor = sign;
    }
    t.name = word;
    for (const CombinationTerm& other : c.terms) {
      if (other.name == t.name) line.fail("COMBINATION: " + t.name + " appears twice");
    }
    c.terms.push_back(t);
  }
  if (c.terms.empty()) line.fail("COMBINATION " + c.name + ": no term");
  r.input.combinations.push_back(c);
}

void read_envelope(Reader& r, KeywordLine& line) {
  EnvelopeSet e;
  e.line = line.number();
  e.name = line.name("the envelope's name", kNameLength);
  r.claim_result_name(line, e.name);
  // Members keep the order in which they are written, as names only; this function does not check
  // that such results exist.
  while (!line.done()) {
    const std::string member = line.word("");
    if (std::find(e.members.begin(), e.members.end(), member) != e.members.end()) {
      line.fail("ENVELOPE: " + member + " appears twice");
    }
    e.members.push_back(member);
  }
  if (e.members.empty()) line.fail("ENVELOPE " + e.name + ": no member");
  r.input.envelopes.push_back(e);
}

// INFLUENCE name BAR b STATION s QUANTITY V|M|T, REACTION n FZ|MX|MY or
// NODE n DZ|RX|RY, and LANE lane for the line along it.
void read_influence(Reader& r, KeywordLine& line) {
  InfluenceRequest q;
  q.line = line.number();
  q.name = line.name("the influence's name", kNameLength);
  r.claim_result_name(line, q.name);
  // The range is checked before the cast, since converting a double that does not fit in int32_t
  // is undefined. Fractions are refused rather than cut off.
  const auto whole = [&](const char* what) {
    const double v = line.number(what);
    if (!(v >= 1.0 && v <= 99999.0 && v == std::floor(v))) {
      line.fail(std::string("INFLUENCE: ") + what + " must be a whole number from 1 to 99999");
    }
    return static_cast<int32_t>(v);
  };
  // Gives the place of the word in its list, counted from 0, after turning it to upper case.
  // Nothing is returned after fail, so this relies on fail not coming back.
  const auto pick = [&](const char* what, std::initializer_list<const char*> words) {
    const std::string w = upper_case(line.word(what));
    int k = 0;
    for (const char* c : words) {
      if (w == c) return k;
      ++k;
    }
    line.fail(std::string("INFLUENCE: ") + what + " '" + w + "' is none of the ones it can be");
  };
  const std::string kind = upper_case(line.word("BAR, REACTION or NODE"));
  if (kind == "BAR") {
    q.kind = InfluenceRequest::Kind::kStation;
    q.item = whole("the bar");
    line.expect("STATION");
    const double s = line.number("the station");
    if (!(s >= 0.0 && s <= 10.0 && s == std::floor(s))) {
      line.fail("INFLUENCE: the station is 0 to 10 (x / L in tenths)");
    }
    q.station = static_cast<int>(s);
    line.expect("QUANTITY");
    // Here which counts from 0, so T is 2; for the other two kinds it counts from 1, so MY is 3.
    // It has to be read together with kind.
    q.which = pick("the quantity (V, M or T)", {"V", "M", "T"});
  } else if (kind == "REACTION") {
    q.kind = InfluenceRequest::Kind::kReaction;
    q.item = whole("the node");
    q.which = pick("the resultant (FZ, MX or MY)", {"FZ", "MX", "MY"}) + 1;
  } else if (kind == "NODE") {
    q.kind = InfluenceRequest::Kind::kDisplacement;
    q.item = whole("the node");
    q.which = pick("the displacement (DZ, RX or RY)", {"DZ", "RX", "RY"}) + 1;
  } else {
    line.fail("INFLUENCE: BAR, REACTION or NODE expected where '" + kind + "' stands");
  }
  // The lane may be defined further down, so only its name is kept and read_envelope_input looks
  // it up at the end. An empty name means that no lane was given.
  if (line.take("LANE")) q.lane = line.word("the lane's name");
  line.end();
  r.input.influences.push_back(q);
}

void read_share(Reader& r, KeywordLine& line) {
  // A line number other than 0 marks the rule as given, so a second SHARE line is refused even if
  // it repeats the first.
  if (r.input.share.line != 0) {
    line.fail("SHARE: the sharing is given already on line " + std::to_string(r.input.share.line));
  }
  ShareRule s;
  s.line = line.number();
  const std::string rule = upper_case(line.word("LEVER or NODES"));
  if (rule == "NODES") {
    s.kind = ShareRule::Kind::kNodes;
  } else if (rule == "LEVER") {
    // CHORD is accepted only after LEVER. Its direction is stored as written, not scaled to length
    // 1 as a lane's is.
    if (line.take("CHORD")) {
      s.chord = true;
      s.dx = line.number("X of the chord's direction");
      s.dy = line.number("Y of the chord's direction");
      if (!(std::hypot(s.dx, s.dy) > 0.0)) line.fail("SHARE: the chord 0 0 points nowhere");
    }
  } else {
    line.fail("SHARE: LEVER or NODES expected where '" + rule + "' stands");
  }
  line.end();
  r.input.share = s;
}

// These wrappers have the signature the keyword table needs and hand on only the traffic part of
// the input.
void read_units(Reader& r, KeywordLine& line) { read_units_line(r.input.traffic, line); }
void read_carriageway(Reader& r, KeywordLine& line) {
  read_carriageway_line(r.input.traffic, line);
}
void read_footway(Reader& r, KeywordLine& line) { read_footway_line(r.input.traffic, line); }
void read_load_model(Reader& r, KeywordLine& line) {
  read_load_model_line(r.input.traffic, line);
  // The name is known only after the line has been read, so it is claimed afterwards; back()
  // relies on the call above having added the model.
  r.claim_result_name(line, r.input.traffic.models.back().name);
}

struct KeywordEntry {
  const char* keyword;
  void (*read)(Reader&, KeywordLine&);
  bool vehicle_part;  // WHEEL and UNIFORM continue a vehicle
};

// A new keyword needs a row here and a place in the unknown keyword message of
// read_envelope_input, which repeats the list as text.
const KeywordEntry kKeywords[] = {
    {"VEHICLE", read_vehicle, false},         {"WHEEL", read_wheel, true},
    {"UNIFORM", read_uniform, true},          {"LANE", read_lane, false},
    {"MOVING", read_moving, false},           {"COMBINATION", read_combination, false},
    {"ENVELOPE", read_envelope, false},       {"SHARE", read_share, false},
    {"INFLUENCE", read_influence, false},     {"UNITS", read_units, false},
    {"CARRIAGEWAY", read_carriageway, false}, {"FOOTWAY", read_footway, false},
    {"LOADMODEL", read_load_model, false},
};

// A missing name gives the size of the list, an index past its end, which callers must test for
// before using it.
template <typename T>
size_t index_named(const std::vector<T>& items, const std::string& name) {
  for (size_t k = 0; k < items.size(); ++k) {
    if (items[k].name == name) return k;
  }
  return items.size();
}

// Has to wait for the last line, since a MOVING line may stand above the vehicle and the lane it
// names.
void resolve_moving_loads(Reader& r) {
  for (size_t k = 0; k < r.input.moving_loads.size(); ++k) {
    MovingLoad& m = r.input.moving_loads[k];
    const auto& [vehicle, lane] = r.moving_refs[k];
    m.vehicle = index_named(r.input.vehicles, vehicle);
    m.lane = index_named(r.input.lanes, lane);
    if (m.vehicle == r.input.vehicles.size()) {
      input_error(r.input.file_name, m.line, "MOVING " + m.name + ": no VEHICLE " + vehicle);
    }
    if (m.lane == r.input.lanes.size()) {
      input_error(r.input.file_name, m.line, "MOVING " + m.name + ": no LANE " + lane);
    }
    // Reached only with both indexes found; a missing lane would otherwise be read past the end of
    // the list.
    const Lane& l = r.input.lanes[m.lane];
    const auto [lowest, highest] = across_extent(r.input.vehicles[m.vehicle]);
    // A width that is not above 0 sets no limit. Wheels at -1 and 1 span 2, which fits a lane of
    // width 2 but not one of 1.8.
    if (l.width > 0.0 && highest - lowest > l.width) {
      input_error(r.input.file_name, m.line,
                  "MOVING " + m.name + ": vehicle " + vehicle + " is wider than lane " + lane +
                      " (its wheels span " + std::to_string(highest - lowest) + ")");
    }
  }
}

}  // namespace

// A vehicle with uniform loads starts from offset 0, so that 0 is always inside its extent: wheels
// at 0.5 and 2.5 give 0 to 2.5 with a uniform load and 0.5 to 2.5 without.
std::pair<double, double> across_extent(const Vehicle& v) {
  double lowest = v.uniforms.empty() ? std::numeric_limits<double>::max() : 0.0;
  double highest = v.uniforms.empty() ? -std::numeric_limits<double>::max() : 0.0;
  for (const Wheel& w : v.wheels) {
    lowest = std::min(lowest, w.across);
    highest = std::max(highest, w.across);
  }
  // With neither wheels nor uniform loads the starting limits are still crossed, and the extent
  // becomes a single point at 0.
  if (lowest > highest) return {0.0, 0.0};
  return {lowest, highest};
}

EnvelopeInput read_envelope_input(std::istream& in, const std::string& file_name) {
  Reader r;
  r.input.file_name = file_name;
  read_keyword_lines(in, file_name, [&](KeywordLine& line) {
    const std::string& keyword = line.keyword();
    const KeywordEntry* entry = nullptr;
    for (const KeywordEntry& e : kKeywords) {
      if (keyword == e.keyword) entry = &e;
    }
    if (entry == nullptr) {
      line.fail("unknown keyword '" + keyword +
                "' (VEHICLE, WHEEL, UNIFORM, LANE, MOVING, COMBINATION, ENVELOPE, SHARE, "
                "INFLUENCE, UNITS, CARRIAGEWAY, FOOTWAY or LOADMODEL)");
    }
    // Must run before the reader: a VEHICLE line adds a new vehicle, and the check of
    // vehicles.back() would then look at that one instead of the one just ended.
    if (!entry->vehicle_part) finish_vehicle(r);
    entry->read(r, line);
    // Set after the reader, which needs the value left by the line before. After a LANE line it is
    // false, so a WHEEL line that follows is refused.
    r.in_vehicle = entry->vehicle_part || entry->read == read_vehicle;
  });
  // The last vehicle of the file has no later line to trigger its check.
  finish_vehicle(r);
  resolve_moving_loads(r);
  finish_traffic_input(r.input.traffic, file_name);
  for (InfluenceRequest& q : r.input.influences) {
    if (q.lane.empty()) continue;
    q.lane_index = index_named(r.input.lanes, q.lane);
    if (q.lane_index == r.input.lanes.size()) {
      input_error(r.input.file_name, q.line, "INFLUENCE " + q.name + ": no LANE " + q.lane);
    }
  }
  // Vehicles, lanes, SHARE, UNITS and the like only describe the problem; without one of these
  // five kinds of line the file is refused, with 0 as the line number because no single line is
  // the cause.
  if (r.input.combinations.empty() && r.input.envelopes.empty() && r.input.moving_loads.empty() &&
      r.input.influences.empty() && r.input.traffic.models.empty()) {
    input_error(file_name, 0,
                "no MOVING, LOADMODEL, COMBINATION, ENVELOPE or INFLUENCE line: nothing to "
                "compute");
  }
  return r.input;
}

}  // namespace grelha
