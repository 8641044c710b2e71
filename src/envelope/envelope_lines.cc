// The listing's lines of extremes, positions and definitions.
#include "envelope/envelope_lines.h"

#include <algorithm>
#include <cmath>

#include "run_files/value_text.h"

namespace grelha {
namespace {

// The width of the origin columns of a set: its longest origin text.
size_t longest_origin(const EnvelopeReport& report, size_t set) {
  // The least width, so that the heading always fits over its column.
  size_t width = 6;  // "ORIGEM"
  for (size_t i = 0; i < report.layout.size(); ++i) {
    for (bool largest : {true, false}) {
      // One width serves both origin columns, so the origins of the largest and of the smallest
      // values are measured together.
      width = std::max(width, origin(report.sets, set, i, largest).size());
    }
  }
  return width;
}

// The sign is written apart from the magnitude, so a factor of -0.5 after another term reads as a
// subtraction and not as "+ -0.5". A first term drops its plus but keeps its minus.
std::string term_text(double factor, const std::string& name, bool first) {
  std::string sign = factor < 0.0 ? "- " : (first ? "" : "+ ");
  return sign + format_value(std::fabs(factor)) + " x " + name;
}

}  // namespace

// The comparison comes first because width - text.size() is unsigned and would wrap to a huge
// count for a longer text.
std::string left(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The order and the types must follow the edits of kPositionLine: a whole number, three reals, two
// whole numbers, two reals.
std::vector<Value> position_values(const VehiclePosition& p, size_t k) {
  return {static_cast<long>(k), p.distance,   p.reference.x, p.reference.y,
          p.wheels_on,          p.wheels_off, p.uniform_off, p.load_on_deck};
}

SetLines::SetLines(const EnvelopeReport& report, size_t set)
    : report_(report), set_(set), width_(longest_origin(report, set)) {}

std::vector<Value> SetLines::values(size_t entry, Value first, Value second) const {
  const ResultSet& s = report_.sets[set_];
  // The concurrent values lie in pairs, two to an entry: entry 7 has its pair at 14 and 15. A set
  // that holds none is listed with zeros, so the line keeps its ten values.
  const auto with = [&](const std::vector<float>& w, size_t j) {
    return w.empty() ? 0.0f : w[2 * entry + j];
  };
  return {std::move(first),        std::move(second),
          s.largest[entry],        left(origin(report_.sets, set_, entry, true), width_),
          s.low()[entry],          left(origin(report_.sets, set_, entry, false), width_),
          with(s.largest_with, 0), with(s.largest_with, 1),
          with(s.low_with(), 0),   with(s.low_with(), 1)};
}

std::vector<Value> SetLines::bar_values(int32_t b, Quantity q, int k) const {
  // The quantity picks the entry but is not among the values printed; the heading above the table
  // has to name it.
  return values(report_.layout.bar(b, q, k), b, k);
}

std::vector<Value> SetLines::node_values(int32_t n, int c) const {
  // Padded to 9 to fill the A9 of the layout.
  return values(report_.layout.node(n, c), n, left(kResultantNames[c], 9));
}

std::vector<Value> SetLines::displacement_values(int32_t n, int c) const {
  return values(report_.layout.displacement(n, c), n, left(kDisplacementNames[c], 9));
}

// For `which` 1 the result is names 0, 2, 0, 2: one pair for the largest value, one for the
// smallest. A `which` outside 0 to 2 would skip nothing and give six names.
std::string concurrent_heading(const char* const (&names)[3], int which) {
  std::string text;
  for (int twice = 0; twice < 2; ++twice) {
    for (int w = 0; w < 3; ++w) {
      if (w != which) text += names[w];
    }
  }
  return text;
}

const char* set_kind_title(const ResultSet& s) {
  // The titles end in a blank, as callers put the set's name straight after them.
  switch (s.kind) {
    case ResultSet::Kind::kEnvelope:
      return "ENVOLTORIA ";
    case ResultSet::Kind::kMoving:
      return s.code_model ? "MODELO DE CARGA " : "CARGA MOVEL ";
    default:
      return "COMBINACAO ";
  }
}

std::string combination_text(const Combination& c) {
  std::string text = c.name + " =";
  for (size_t k = 0; k < c.terms.size(); ++k) {
    text += " " + term_text(c.terms[k].factor, c.terms[k].name, k == 0);
  }
  return text;
}

std::string envelope_text(const EnvelopeSet& e) {
  std::string text = e.name + ":";
  for (const std::string& m : e.members) text += " " + m;
  return text;
}

}  // namespace grelha
