// The unit of each printed quantity from the force and the length.
#include "pictures/units.h"

namespace grelha {
namespace {

// The unit of a quantity as force^f length^l (negative powers below the
// line), with a fixed suffix for the rotations.
struct QuantityUnit {
  Quantity quantity;
  int force_power;
  int length_power;
  const char* suffix;  // after the force and length part ("/rad"), or the whole unit
};
constexpr QuantityUnit kQuantityUnits[] = {
    {Quantity::kForce, 1, 0, ""},           {Quantity::kMoment, 1, 1, ""},
    {Quantity::kLength, 0, 1, ""},          {Quantity::kRotation, 0, 0, "rad"},
    {Quantity::kArea, 0, 2, ""},            {Quantity::kInertia, 0, 4, ""},
    {Quantity::kModulus, 1, -2, ""},        {Quantity::kUnitWeight, 1, -3, ""},
    {Quantity::kTranslationSpring, 1, -1, ""}, {Quantity::kRotationSpring, 1, 1, "/rad"},
    {Quantity::kRatio, 0, 0, ""},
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

std::string Units::of(Quantity q) const {
  if (!given()) return "";
  for (const QuantityUnit& u : kQuantityUnits) {
    if (u.quantity != q) continue;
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

std::string Units::bracketed(Quantity q) const {
  const std::string u = of(q);
  return u.empty() ? "" : " [" + u + "]";
}

std::string Units::after_value(Quantity q) const {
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
    problem = "--units wants a force and a length such as kN,m (letters, digits, '.', '_' or "
              "'-'), not '" + std::string(text) + "'";
    return std::nullopt;
  }
  return u;
}

}  // namespace grelha
