// The units of the data file as the envelope's input declares them (UNITS
// kN m): the codes give their loads in kN and m, and every value of a load
// model is converted into the data file's units through these factors.
#pragma once

#include <optional>
#include <string>

namespace grelha {

struct LoadUnits {
  std::string force, length;  // as declared ("kN", "m")
  double kilonewton = 1.0;    // one kN in the data file's force unit
  double metre = 1.0;         // one m in the data file's length unit
  long line = 0;              // 0: not declared
};

// The factors of a force unit (N, kN, MN, kgf, tf, lbf, kip) and of a
// length unit (mm, cm, m, in, ft), in any case; nothing for another name.
std::optional<double> kilonewtons_in(const std::string& force);
std::optional<double> metres_in(const std::string& length);

// What a value of a load model measures, for its conversion.
enum class CodeDimension { kFactor, kForce, kLength, kPressure, kLineLoad, kAngle, kCount };

// The factor that takes a value of the dimension from kN and m into the
// data file's units.
double conversion(const LoadUnits& units, CodeDimension d);

// "kN", "m", "kN/m2", "kN/m", "deg" or "" (a factor).
const char* code_unit_name(CodeDimension d);

}  // namespace grelha
