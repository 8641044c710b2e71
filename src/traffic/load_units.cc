// Unit names and their factors against kN and m.
#include "traffic/load_units.h"

#include "run/keyword_lines.h"

namespace grelha {
namespace {

struct UnitFactor {
  const char* name;  // upper case
  double factor;
};

// One of each unit, in kN and in m.
constexpr UnitFactor kForces[] = {
    {"N", 1e-3},
    {"KN", 1.0},
    {"MN", 1e3},
    {"KGF", 9.80665e-3},
    {"TF", 9.80665},
    {"LBF", 4.4482216152605e-3},
    {"KIP", 4.4482216152605},
};
constexpr UnitFactor kLengths[] = {
    {"MM", 1e-3}, {"CM", 1e-2}, {"M", 1.0}, {"IN", 0.0254}, {"FT", 0.3048},
};

template <size_t N>
std::optional<double> per_unit(const UnitFactor (&table)[N], const std::string& name) {
  const std::string u = upper_case(name);
  for (const UnitFactor& f : table) {
    // The table holds kN or m per unit, and callers need units per kN or m, hence the reciprocal:
    // N gives 1 / 1e-3 = 1000.
    if (u == f.name) return 1.0 / f.factor;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> kilonewtons_in(const std::string& force) { return per_unit(kForces, force); }
std::optional<double> metres_in(const std::string& length) { return per_unit(kLengths, length); }

double conversion(const LoadUnits& units, CodeDimension d) {
  switch (d) {
    case CodeDimension::kForce:
      return units.kilonewton;
    case CodeDimension::kLength:
      return units.metre;
    case CodeDimension::kPressure:
      // The length factor enters squared: with N and mm, 1 kN/m2 becomes 1000 / (1000 * 1000) =
      // 1e-3 N/mm2.
      return units.kilonewton / (units.metre * units.metre);
    case CodeDimension::kLineLoad:
      return units.kilonewton / units.metre;
    // Factors and angles carry neither force nor length, so they pass unchanged.
    default:
      return 1.0;
  }
}

const char* code_unit_name(CodeDimension d) {
  // Indexed by the enumerator's value, so the names must keep the order of CodeDimension; kCount
  // has no entry and must not be passed.
  constexpr const char* kNames[] = {"", "kN", "m", "kN/m2", "kN/m", "deg"};
  return kNames[static_cast<int>(d)];
}

}  // namespace grelha
