// The load models of the bridge codes that grelha-envelope places for the
// worst effect: NBR 7188 (TB-450, TB-240), EN 1991-2 (LM1, LM2) and
// AASHTO LRFD (HL-93).  Each model is a table of named values with the
// code's figures (in kN and m) as defaults; a LOADMODEL line may override
// any of them, and the README lists every table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "traffic/load_units.h"

namespace grelha {

enum class CodeModelKind { kTb450, kTb240, kLm1, kLm2, kHl93 };

struct CodeParameter {
  const char* key;  // upper case, as the LOADMODEL line names it
  double value;     // the code's value in kN and m; NaN: computed (see the README)
  CodeDimension dimension;
  const char* meaning;
};

struct CodeModelTable {
  CodeModelKind kind;
  const char* code;   // "NBR7188", "EN1991-2", "AASHTO"
  const char* model;  // "TB-450", "LM1", ...
  const char* title;  // for the listing
  const CodeParameter* parameters;
  size_t count;
};

// Every model, in the README's order.
const std::vector<CodeModelTable>& code_model_tables();
const CodeModelTable& table_of(CodeModelKind kind);

// The names of the values every model reads (indices into its table).
namespace nbr {
enum : size_t {
  kWheel,
  kAxles,
  kAxleSpacing,
  kGauge,
  kWidth,
  kLength,
  kPressure,
  kFootway,
  kLiv,
  kCiv,
  kCivShort,
  kCivShortSpan,
  kCivLongSpan,
  kCivA,
  kCivB,
  kCivC,
  kCnf,
  kCnfStep,
  kCnfLeast,
  kTransverseAngle,
  kCia,
  kCiaConcrete,
  kCiaSteel,
  kCiaDistance,
  kCount
};
}
namespace lm1 {
enum : size_t {
  kLaneWidth,
  kTwoLanesFrom,
  kLanesFrom,
  kTandem1,
  kTandem2,
  kTandem3,
  kAxleSpacing,
  kGauge,
  kUdl1,
  kUdlOther,
  kUdlRemaining,
  kAlphaQ1,
  kAlphaQ2,
  kAlphaQ3,
  kAlphaUdl1,
  kAlphaUdlOther,
  kAlphaUdlRemaining,
  kFootway,
  kCount
};
}
namespace lm2 {
enum : size_t { kAxle, kBeta, kGauge, kCount };
}
namespace hl93 {
enum : size_t {
  kFront,
  kRear,
  kFrontSpacing,
  kRearSpacingLeast,
  kRearSpacingMost,
  kGauge,
  kTandem,
  kTandemSpacing,
  kLaneLoad,
  kLaneLoadWidth,
  kImpact,
  kLaneWidth,
  kTwoLanesFrom,
  kTwoLanesTo,
  kPresence1,
  kPresence2,
  kPresence3,
  kPresenceMore,
  kEdge,
  kTwoTruckFactor,
  kTwoTruckGap,
  kTwoTruckSpacing,
  kPedestrian,
  kCount
};
}

// A LOADMODEL line: the model, its values in the data file's units, and
// the choices that are words.
struct LoadModel {
  std::string name;
  long line = 0;
  CodeModelKind kind = CodeModelKind::kTb450;
  std::vector<double> values;  // the table's order, converted
  std::vector<bool> given;     // overridden on the line
  bool steel = false;          // NBR: MATERIAL STEEL (CIA 1.15)
  bool footways = false;       // EN LM1: FOOTWAYS (3 kN/m2 on them)
  std::vector<double> joints;  // NBR: JOINTS s ... (empty: the deck's ends)

  double operator[](size_t k) const { return values[k]; }
  const CodeModelTable& table() const { return table_of(kind); }
};

}  // namespace grelha
