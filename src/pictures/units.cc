// The unit of each printed quantity from the force and the length.
#include "pictures/units.h"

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
};

// "m", "m²", "m³", "m⁴" (UTF-8 superscripts).
std::string power_of(const std::string& unit, int power) {
  constexpr const char* kSuperscripts[] = {"", "", "\xC2\xB2", "\xC2\xB3", "\xE2\x81\xB4"};
  return unit + kSuperscripts[power];
}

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

}  // namespace

std::string Units::of(Dimension q) const {
  if (!given()) return "";
  for (const DimensionUnit& u : kDimensionUnits) {
    if (u.dimension != q) continue;
    std::string text;
    if (u.force_power == 1) text = force;
    if (u.length_power > 0) {
      text += (text.empty() ? "" : "\xC2\xB7") + power_of(length, u.length_power);  // ·
    } else if (u.length_power < 0) {
      text += "/" + power_of(length, -u.length_power);
    }
    return text + u.suffix;
  }
  return "";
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
