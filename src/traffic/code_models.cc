// The codes' values: every figure a model uses, with its default.
#include "traffic/code_models.h"

#include <limits>

namespace grelha {
namespace {

// Holds the default figures of the bridge load models as constant tables and hands them out by
// kind. A table's rows are addressed by position through the index enums of the header, so row
// order is part of the contract, and the assertions compare row counts with those enums at compile
// time. code_model_tables() gathers the tables with their names and sizes, and table_of() searches
// that list. NaN marks a value that has no fixed default; since NaN compares unequal even to
// itself, it has to be detected with std::isnan and not with ==.
constexpr double kComputed = std::numeric_limits<double>::quiet_NaN();
using D = CodeDimension;

// Rows follow the order of the nbr enum. By the formulas in the rows, LIV = 30 gives CIV = 1 +
// 1.06 x 20 / (30 + 50) = 1.265, and n = 5 lanes give 1 - 0.05 x 3 = 0.85, which CNF_LEAST raises
// to 0.9.
constexpr CodeParameter kTb450[] = {
    {"WHEEL", 75.0, D::kForce, "load of each of the six wheels"},
    {"AXLES", 3.0, D::kFactor, "axles of the vehicle"},
    {"AXLE_SPACING", 1.5, D::kLength, "between the axles"},
    {"GAUGE", 2.0, D::kLength, "between the two wheels of an axle"},
    {"WIDTH", 3.0, D::kLength, "the vehicle's footprint across the traffic"},
    {"LENGTH", 6.0, D::kLength, "the vehicle's footprint along the traffic"},
    {"P", 5.0, D::kPressure, "on the carriageway around the vehicle, where adverse"},
    {"FOOTWAY", 3.0, D::kPressure, "on the footways, where adverse, without the coefficients"},
    {"LIV", kComputed, D::kLength, "span for CIV (computed from the supports)"},
    {"CIV", kComputed, D::kFactor, "vertical impact coefficient (computed from LIV)"},
    {"CIV_SHORT", 1.35, D::kFactor, "CIV for LIV below CIV_SHORT_SPAN"},
    {"CIV_SHORT_SPAN", 10.0, D::kLength, "below it CIV = CIV_SHORT"},
    {"CIV_LONG_SPAN", 200.0, D::kLength, "the longest LIV the formula covers"},
    {"CIV_A", 1.06, D::kFactor, "CIV = 1 + CIV_A x CIV_B / (LIV + CIV_C)"},
    {"CIV_B", 20.0, D::kLength, "of the CIV formula"},
    {"CIV_C", 50.0, D::kLength, "of the CIV formula"},
    {"CNF", kComputed, D::kFactor, "lane number coefficient (computed from LANES)"},
    {"CNF_STEP", 0.05, D::kFactor, "CNF = 1 - CNF_STEP (n - 2)"},
    {"CNF_LEAST", 0.9, D::kFactor, "CNF not below it"},
    {"TRANSVERSE_ANGLE", 45.0, D::kAngle, "bars beyond this angle to the traffic: no CNF"},
    {"CIA", kComputed, D::kFactor, "additional impact coefficient (from MATERIAL)"},
    {"CIA_CONCRETE", 1.25, D::kFactor, "CIA of concrete and composite decks"},
    {"CIA_STEEL", 1.15, D::kFactor, "CIA of steel decks"},
    {"CIA_DISTANCE", 5.0, D::kLength, "CIA within this distance of a joint or deck end"},
};

// TB-240: the same vehicle with 40 kN wheels and 4 kN/m2 around it.
struct Tb240 {
  // Wrapped in a struct because a function cannot return a bare array.
  CodeParameter parameters[nbr::kCount];
};
// Derives the table at compile time from kTb450, so a change to any row but the two overwritten
// below reaches both vehicles.
constexpr Tb240 tb240() {
  Tb240 t{};
  for (size_t k = 0; k < nbr::kCount; ++k) t.parameters[k] = kTb450[k];
  // Only the value is replaced; key, dimension and meaning stay those of the copied row. The
  // overrides must follow the loop, which would otherwise restore the TB-450 figures.
  t.parameters[nbr::kWheel].value = 40.0;
  t.parameters[nbr::kPressure].value = 4.0;
  return t;
}
// A namespace-scope object, so the pointer to its array kept in code_model_tables() stays valid
// for the whole run.
constexpr Tb240 kTb240 = tb240();

// Rows follow the lm1 enum. By the width rows, 5.7 m carries two lanes of 2.85 m, while 10 m
// carries int(10 / 3) = 3 lanes and leaves 1 m as remaining area.
constexpr CodeParameter kLm1[] = {
    {"LANE_WIDTH", 3.0, D::kLength, "notional lane"},
    {"TWO_LANES_FROM", 5.4, D::kLength, "from this width to LANES_FROM: two lanes of w/2"},
    {"LANES_FROM", 6.0, D::kLength, "from this width: int(w / LANE_WIDTH) lanes"},
    {"TANDEM1", 300.0, D::kForce, "axle load of the tandem in lane 1"},
    {"TANDEM2", 200.0, D::kForce, "axle load of the tandem in lane 2"},
    {"TANDEM3", 100.0, D::kForce, "axle load of the tandem in lane 3"},
    {"AXLE_SPACING", 1.2, D::kLength, "between the tandem's two axles"},
    {"GAUGE", 2.0, D::kLength, "between the two wheels of an axle"},
    {"UDL1", 9.0, D::kPressure, "in lane 1, where adverse"},
    {"UDL", 2.5, D::kPressure, "in the other lanes, where adverse"},
    {"UDL_REMAINING", 2.5, D::kPressure, "on the remaining area, where adverse"},
    {"ALPHA_Q1", 1.0, D::kFactor, "adjustment of the tandem of lane 1"},
    {"ALPHA_Q2", 1.0, D::kFactor, "adjustment of the tandem of lane 2"},
    {"ALPHA_Q3", 1.0, D::kFactor, "adjustment of the tandem of lane 3"},
    {"ALPHA_UDL1", 1.0, D::kFactor, "alpha_q1: adjustment of UDL1"},
    {"ALPHA_UDL", 1.0, D::kFactor, "alpha_qi: adjustment of UDL in the other lanes"},
    {"ALPHA_UDL_REMAINING", 1.0, D::kFactor, "alpha_qr: adjustment on the remaining area"},
    {"FOOTWAY", 3.0, D::kPressure, "on the footways with FOOTWAYS, where adverse"},
};

constexpr CodeParameter kLm2[] = {
    {"AXLE", 400.0, D::kForce, "the single axle, times BETA_Q"},
    {"BETA_Q", 1.0, D::kFactor, "adjustment of the axle"},
    {"GAUGE", 2.0, D::kLength, "between its two wheels"},
};

// Rows follow the hl93 enum. IM is the fraction to add, so 0.33 means a factor of 1.33, whereas
// the NBR impact rows hold whole factors such as 1.25. TWO_TRUCK_SPACING has its own row beside
// REAR_SPACING_LEAST, so overriding one leaves the other at 4.3.
constexpr CodeParameter kHl93[] = {
    {"TRUCK_FRONT", 35.0, D::kForce, "the design truck's front axle"},
    {"TRUCK_REAR", 145.0, D::kForce, "each of its two rear axles"},
    {"FRONT_SPACING", 4.3, D::kLength, "front axle to the middle one"},
    {"REAR_SPACING_LEAST", 4.3, D::kLength, "middle axle to the rear one, searched from"},
    {"REAR_SPACING_MOST", 9.0, D::kLength, "to this spacing"},
    {"GAUGE", 1.8, D::kLength, "between the two wheels of an axle (truck and tandem)"},
    {"TANDEM", 110.0, D::kForce, "each of the design tandem's two axles"},
    {"TANDEM_SPACING", 1.2, D::kLength, "between the tandem's axles"},
    {"LANE_LOAD", 9.3, D::kLineLoad, "the design lane load, where adverse"},
    {"LANE_LOAD_WIDTH", 3.0, D::kLength, "the strip the lane load covers"},
    {"IM", 0.33, D::kFactor, "dynamic load allowance on truck and tandem"},
    {"LANE_WIDTH", 3.6, D::kLength, "design lane"},
    {"TWO_LANES_FROM", 6.0, D::kLength, "roadways from this width ..."},
    {"TWO_LANES_TO", 7.2, D::kLength, "... to this one: two lanes of w/2"},
    {"PRESENCE1", 1.2, D::kFactor, "multiple presence, one loaded lane"},
    {"PRESENCE2", 1.0, D::kFactor, "two loaded lanes"},
    {"PRESENCE3", 0.85, D::kFactor, "three loaded lanes"},
    {"PRESENCE_MORE", 0.65, D::kFactor, "more than three"},
    {"EDGE", 0.6, D::kLength, "least distance of a wheel from its lane's edge"},
    {"TWO_TRUCK_FACTOR", 0.9, D::kFactor, "two trucks and the lane load for hogging"},
    {"TWO_TRUCK_GAP", 15.0, D::kLength, "least, lead axle of one to rear axle of the other"},
    {"TWO_TRUCK_SPACING", 4.3, D::kLength, "their rear spacing"},
    {"PEDESTRIAN", 3.6, D::kPressure, "on the footways, where adverse"},
};

// Taking the array by reference lets N be deduced; a plain pointer would not match.
template <size_t N>
constexpr size_t count_of(const CodeParameter (&)[N]) {
  return N;
}

// These catch a row added or dropped on one side only. Two swapped rows still compile, so a new
// row must go at the same position in table and enum.
static_assert(count_of(kTb450) == nbr::kCount);
static_assert(count_of(kLm1) == lm1::kCount);
static_assert(count_of(kLm2) == lm2::kCount);
static_assert(count_of(kHl93) == hl93::kCount);

}  // namespace

const std::vector<CodeModelTable>& code_model_tables() {
  // Built on the first call, which makes it usable even from another file's static initialisation.
  // The entries point at the constant arrays above and do not copy them.
  static const std::vector<CodeModelTable> tables = {
      {CodeModelKind::kTb450, "NBR7188", "TB-450", "NBR 7188 TB-450", kTb450, nbr::kCount},
      {CodeModelKind::kTb240, "NBR7188", "TB-240", "NBR 7188 TB-240", kTb240.parameters,
       nbr::kCount},
      {CodeModelKind::kLm1, "EN1991-2", "LM1", "EN 1991-2 LM1", kLm1, lm1::kCount},
      {CodeModelKind::kLm2, "EN1991-2", "LM2", "EN 1991-2 LM2", kLm2, lm2::kCount},
      {CodeModelKind::kHl93, "AASHTO", "HL-93", "AASHTO LRFD HL-93", kHl93, hl93::kCount},
  };
  return tables;
}

// The reference stays valid until the program's static objects are destroyed, as the list never
// changes.
const CodeModelTable& table_of(CodeModelKind kind) {
  for (const CodeModelTable& t : code_model_tables()) {
    if (t.kind == kind) return t;
  }
  // Reached only by a kind with no entry in the list; it gets TB-450, the first one, so a new
  // enumerator needs its own entry above.
  return code_model_tables().front();
}

}  // namespace grelha
