// The units the engineer names (--units kN,m, in every tool): a force and a length, from
// which every printed quantity takes the unit of its dimension (kN·m for a
// moment, kN/m² for a modulus, rad for a rotation).  Without them no unit
// is claimed: the program computes in any consistent set and cannot know
// which.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace grelha {

enum class Dimension {
  kForce,
  kMoment,
  kLength,
  kRotation,
  kArea,
  kInertia,            // length to the fourth
  kModulus,            // force per area
  kUnitWeight,         // force per volume
  kTranslationSpring,  // force per length
  kRotationSpring,     // moment per radian
  kRatio,              // x / L, a percentage: no unit
  kNumber,             // a node or bar number, a label: no unit
};

struct Units {
  std::string force;  // empty: none given
  std::string length;

  bool given() const { return !force.empty(); }
  // The unit of the dimension ("kN·m"), empty when none was given.
  std::string of(Dimension d) const;
  // " [kN·m]" after a title, or nothing.
  std::string bracketed(Dimension d) const;
  // " kN·m" after a value, or nothing.
  std::string after_value(Dimension d) const;
  // The unit in plain characters ("kN.m", "m2"), for the headings of CSV
  // tables: a spreadsheet may read them in another encoding than UTF-8.
  std::string plain_of(Dimension d) const;
  // A table's column heading: "shear [kN]", or the name alone.
  std::string column(const std::string& name, Dimension d) const;
};

// "FORCE,LENGTH": two names of letters, digits, '.', '_' or '-', at most
// 12 characters each.  Nothing, with the complaint in problem, otherwise.
std::optional<Units> parse_units(std::string_view text, std::string& problem);

}  // namespace grelha
