// The unit of each printed quantity from the force and the length.
#include "kit/units.h"

namespace grelha {
namespace {

// The unit of a quantity as force^f length^l (negative powers below the
// line), with a fixed suffix for the rotations.
struct DimensionUnit {
  Dimension dimension;
  int force_power;
  int length_power;
  const char* suffix;  // after the force and length part ("/rad"), or the whole unit
};
constexpr DimensionUnit kDimensionUnits[] = {
    {Dimension::kForce, 1, 0, ""},
    {Dimension::kMoment, 1, 1, ""},
    {Dimension::kLength, 0, 1, ""},
    {Dimension::kRotation, 0, 0, "rad"},
    {Dimension::kArea, 0, 2, ""},
    {Dimension::kInertia, 0, 4, ""},
    {Dimension::kModulus, 1, -2, ""},
    {Dimension::kUnitWeight, 1, -3, ""},
    {Dimension::kTranslationSpring, 1, -1, ""},
    {Dimension::kRotationSpring, 1, 1, "/rad"},
    {Dimension::kRatio, 0, 0, ""},
    {Dimension::kNumber, 0, 0, ""},
};

bool name_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

bool valid_name(std::string_view name) {
  if (name.empty() || name.size() > 12) return false;
  for (char c : name) {
    if (!name_character(c)) return false;
  }
  return true;
}

// The signs of a unit: for the pages, or plain for the tables.
struct UnitSigns {
  const char* product;              // between the force and the length
  const char* const* superscripts;  // the powers 0 to 4 of the length
};
constexpr const char* kSuperscripts[] = {"", "", "\xC2\xB2", "\xC2\xB3", "\xE2\x81\xB4"};
constexpr const char* kPlainPowers[] = {"", "", "2", "3", "4"};
constexpr UnitSigns kPageSigns{"\xC2\xB7", kSuperscripts};  // kN·m, m²
constexpr UnitSigns kPlainSigns{".", kPlainPowers};         // kN.m, m2

std::string unit_of(const Units& units, Dimension q, const UnitSigns& signs) {
  if (!units.given()) return "";
  for (const DimensionUnit& u : kDimensionUnits) {
    if (u.dimension != q) continue;
    std::string text;
    if (u.force_power == 1) text = units.force;
    if (u.length_power > 0) {
      text +=
          (text.empty() ? "" : signs.product) + units.length + signs.superscripts[u.length_power];
    } else if (u.length_power < 0) {
      text += "/" + units.length + signs.superscripts[-u.length_power];
    }
    return text + u.suffix;
  }
  return "";
}

}  // namespace

std::string Units::of(Dimension q) const { return unit_of(*this, q, kPageSigns); }

std::string Units::plain_of(Dimension q) const { return unit_of(*this, q, kPlainSigns); }

std::string Units::column(const std::string& name, Dimension q) const {
  const std::string u = plain_of(q);
  return u.empty() ? name : name + " [" + u + "]";
}

std::string Units::bracketed(Dimension q) const {
  const std::string u = of(q);
  return u.empty() ? "" : " [" + u + "]";
}

std::string Units::after_value(Dimension q) const {
  const std::string u = of(q);
  return u.empty() ? "" : " " + u;
}

std::optional<Units> parse_units(std::string_view text, std::string& problem) {
  const size_t comma = text.find(',');
  Units u;
  if (comma != std::string_view::npos) {
    u.force = std::string(text.substr(0, comma));
    u.length = std::string(text.substr(comma + 1));
  }
  if (comma == std::string_view::npos || !valid_name(u.force) || !valid_name(u.length)) {
    problem =
        "--units wants a force and a length such as kN,m (letters, digits, '.', '_' or "
        "'-'), not '" +
        std::string(text) + "'";
    return std::nullopt;
  }
  return u;
}

}  // namespace grelha
