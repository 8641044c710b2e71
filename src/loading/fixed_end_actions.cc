// Fixed-end actions of bar loads: the bar held clamped at both ends, the
// bending moment released at a hinged end, the shears from the equilibrium
// of the bar, the load values at the eleven stations, and the equivalent
// nodal loads in global directions.
#include "loading/fixed_end_actions.h"

#include <array>
#include <cmath>

#include "run/check.h"

namespace grelha {

float station_x(int k, float length) { return static_cast<float>(k - 1) * length / 10.0f; }

namespace {

/*
 * Every quantity below is a float rounded when it is computed, and every
 * expression is evaluated in float from left to right as the formulas of the
 * program are written: the printed digits of the results depend on it.  Do
 * not regroup, and do not let the compiler contract (-ffp-contract=off).
 *
 * Sign convention: V, M and T are the internal actions read from the initial
 * node towards the final node.  A concentrated force P at a from the
 * initial end of a clamped bar gives M1 = a b^2 P / L^2, M2 = a^2 b P / L^2,
 * V1 = -(b P + M1 - M2) / L and V2 = P + V1.
 */

struct EndActions {
  float v1 = 0.0f, m1 = 0.0f, t1 = 0.0f;
  float v2 = 0.0f, m2 = 0.0f, t2 = 0.0f;
};

// The part of the bar's own loads in the shear, torque and moment at
// stations 1 to 11; station 1 stays 0.
struct StationValues {
  std::array<float, kStationCount> shear{};
  std::array<float, kStationCount> torque{};
  std::array<float, kStationCount> moment{};
};

struct BarView {
  float length;  // magnitude of bar_length
  bool start_hinged;
  bool end_hinged;
};

// The loaded stretch of types 1, 2 and 3 and the total action W on it.
struct Stretch {
  float c;   // loaded length
  float a;   // initial node to the middle of the stretch
  float b;   // middle of the stretch to the final node
  float x1;  // start of the stretch
  float x2;  // end of the stretch
  float w;   // total action; p itself for a concentrated action
};

Stretch stretch_of(float length, float p, float r, float s) {
  Stretch st;
  st.c = length * r;
  st.a = length * s + st.c / 2.0f;
  st.b = length - st.a;
  st.x1 = st.a - st.c / 2.0f;
  st.x2 = st.a + st.c / 2.0f;
  st.w = st.c > 0.0f ? st.c * p : p;
  return st;
}

// A hinged end cannot hold a bending moment: half of it is carried to the
// other end.  The carry factor stops the second carry-over, so with both
// ends hinged both moments are 0.
void release_hinges(const BarView& bar, float& m1, float& m2) {
  float carry = 1.0f;
  if (bar.start_hinged) {
    carry = 0.0f;
    m2 = m1 / 2.0f + m2;
    m1 = 0.0f;
  }
  if (bar.end_hinged) {
    m1 = carry * 0.5f * m2 + m1;
    m2 = 0.0f;
  }
}

EndActions transverse_force(const BarView& bar, float p, const Stretch& st, StationValues& sv,
                            float& transverse_load_sum) {
  const float L = bar.length;
  const float k = st.c <= 0.0f ? p / (L * 12.0f * L) : (st.c * p) / (L * 12.0f * L);
  EndActions e;
  e.m1 = (st.a * 12.0f * st.b * st.b + st.c * st.c * (L - st.b * 3.0f)) * k;
  e.m2 = (st.a * 12.0f * st.a * st.b + st.c * st.c * (L - st.a * 3.0f)) * k;
  transverse_load_sum = transverse_load_sum + st.w;
  release_hinges(bar, e.m1, e.m2);
  e.v1 = -((st.b * st.w + e.m1 - e.m2) / L);
  e.v2 = st.w + e.v1;

  const float reaction = -(st.b * st.w / L);
  for (int k_station = 2; k_station <= kStationCount; ++k_station) {
    const float x = station_x(k_station, L);
    float shear;
    float moment;
    if (x <= st.x1) {
      shear = 0.0f;
      moment = x * reaction;
    } else if (x >= st.x2) {
      shear = st.w;
      moment = x * reaction + (x - st.a) * st.w;
    } else {
      shear = (x - st.x1) * st.w / st.c;
      moment = x * reaction + (x - st.x1) * st.w * (x - st.x1) / (st.c * 2.0f);
    }
    sv.shear[static_cast<size_t>(k_station - 1)] = shear;
    sv.moment[static_cast<size_t>(k_station - 1)] = moment;
  }
  return e;
}

// A torque is not affected by the hinges, which release bending only.
EndActions torque(const BarView& bar, const Stretch& st, StationValues& sv) {
  const float L = bar.length;
  EndActions e;
  e.t1 = st.b * st.w / L;
  e.t2 = -(st.a * st.w / L);
  for (int k_station = 2; k_station <= kStationCount; ++k_station) {
    const float x = station_x(k_station, L);
    float value;
    if (x <= st.x1) {
      value = 0.0f;
    } else if (x >= st.x2) {
      value = -st.w;
    } else {
      value = -((x - st.x1) * st.w / st.c);
    }
    sv.torque[static_cast<size_t>(k_station - 1)] = value;
  }
  return e;
}

// M1 integrates the end moment of a concentrated moment over the stretch:
// the term c^2 / 4 enters M1 and M2 with the same sign, so that a uniform
// moment over the whole bar leaves both end moments 0 and a shear of -p.
EndActions bending_moment(const BarView& bar, float p, const Stretch& st, StationValues& sv) {
  const float L = bar.length;
  const float k = st.c <= 0.0f ? p / (L * L) : (st.c * p) / (L * L);
  EndActions e;
  e.m1 = -(((st.b * 3.0f - L * 2.0f) * st.b + st.c * st.c / 4.0f) * k);
  e.m2 = ((st.a * 3.0f - L * 2.0f) * st.a + st.c * st.c / 4.0f) * k;
  release_hinges(bar, e.m1, e.m2);
  e.v1 = -((e.m1 + st.w - e.m2) / L);
  e.v2 = e.v1;

  const float reaction = -(st.w / L);
  for (int k_station = 2; k_station <= kStationCount; ++k_station) {
    const float x = station_x(k_station, L);
    float moment;
    if (x <= st.x1) {
      moment = x * reaction;
    } else if (x >= st.x2) {
      moment = x * reaction + st.w;
    } else {
      moment = x * reaction + (x - st.x1) * st.w / st.c;
    }
    sv.moment[static_cast<size_t>(k_station - 1)] = moment;
  }
  return e;
}

// Equal and opposite end moments of a clamped bar whose upper face is
// warmer by r - p.  A hinge makes them unequal, and the bar then carries
// the shear of the moment running from M1 to M2 (0 when they are equal).
EndActions temperature(const BarView& bar, float lower, float upper, float inertia, float modulus,
                       float alpha, float height) {
  const float delta = upper - lower;
  EndActions e;
  e.m1 = inertia * modulus * alpha * delta / height;
  e.m2 = e.m1;
  release_hinges(bar, e.m1, e.m2);
  e.v1 = (e.m2 - e.m1) / bar.length;
  e.v2 = e.v1;
  return e;
}

EndActions uniform_force(const BarView& bar, float q, StationValues& sv,
                         float& transverse_load_sum) {
  const float L = bar.length;
  transverse_load_sum = transverse_load_sum + L * q;
  EndActions e;
  e.m1 = L * q * L / 12.0f;
  e.m2 = e.m1;
  release_hinges(bar, e.m1, e.m2);
  e.v1 = ((e.m2 - e.m1) - L * q * L / 2.0f) / L;
  e.v2 = L * q + e.v1;

  const float reaction = -(L * q / 2.0f);
  for (int k_station = 2; k_station <= kStationCount; ++k_station) {
    const float x = station_x(k_station, L);
    sv.shear[static_cast<size_t>(k_station - 1)] = x * q;
    sv.moment[static_cast<size_t>(k_station - 1)] = x * reaction + x * q * x / 2.0f;
  }
  return e;
}

void add_stations(int32_t n, const StationValues& sv, CaseTables& tables) {
  for (int k = 1; k <= kStationCount; ++k) {
    const size_t at = CaseTables::station_index(n, k);
    const size_t slot = static_cast<size_t>(k - 1);
    tables.station_torque[at] = tables.station_torque[at] + sv.torque[slot];
    tables.station_force[at] = tables.station_force[at] + sv.shear[slot];
    tables.station_moment[at] = tables.station_moment[at] + sv.moment[slot];
  }
}

// The end actions, and the loads they put on the two nodes turned from the
// bar's axes (along the bar, across it) into the global X and Y.
void add_end_actions(int32_t n, const BarRecord& bar, const EndActions& e, CaseTables& tables) {
  const float values[kEndActionCount] = {e.v1, e.m1, e.t1, e.v2, e.m2, e.t2};
  for (int k = 1; k <= kEndActionCount; ++k) {
    float& action = tables.end_action(n, k);
    action = action + values[k - 1];
  }
  const int32_t i = std::abs(bar.bar_start);
  const int32_t j = std::abs(bar.bar_end);
  const float cx = bar.bar_cos;
  const float cy = bar.bar_sin;
  tables.load(i, 1) = tables.load(i, 1) - e.v1;
  tables.load(i, 2) = tables.load(i, 2) + cy * e.m1 + cx * e.t1;
  tables.load(i, 3) = tables.load(i, 3) - cx * e.m1 + cy * e.t1;
  tables.load(j, 1) = tables.load(j, 1) + e.v2;
  tables.load(j, 2) = tables.load(j, 2) - cy * e.m2 - cx * e.t2;
  tables.load(j, 3) = tables.load(j, 3) + cx * e.m2 - cy * e.t2;
}

}  // namespace

/*
 * add_bar_load: one action on bar n into the case tables.
 *
 * Inputs: bar n (a defined bar of `bars`, bar b at index b - 1), type t,
 * parameters p, r, s (meaning by type, see the header), section values for
 * type 4.  The bar record gives L = |bar_length|, the end nodes |bar_start|
 * and |bar_end| (a negative number marks a hinged end) and the cosines.
 *
 * Storage: CaseTables, with node n direction d at 3 (n-1)+(d-1), bar n
 * action k at 6 (n-1)+(k-1), bar n station k at 11 (n-1)+(k-1).
 *
 * Algorithm: the clamped-bar end moments of the type, the hinge release
 * (types 1, 3, 4, 5), the shears from the equilibrium of the bar, the
 * station values (types 1, 2, 3, 5); then the sums into the station tables,
 * bar_end_actions and node_load (both nodes, whatever their restraints; the
 * load vector leaves restrained directions out).  Types 1 and 5 add their
 * total force to transverse_load_sum.
 *
 * Failure modes: none detected.  A type outside 1 to 5 has no effect.  A
 * zero height makes type 4 divide by zero; the geometry phase has rejected
 * zero lengths.
 */
void add_bar_load(int32_t n, int32_t t, float p, float r, float s, float inertia, float modulus,
                  float alpha, float height, const std::vector<BarRecord>& bars,
                  CaseTables& tables) {
  if (t < kTransverseForce || t > kUniformForce) return;
  GRELHA_CHECK(n >= 1 && static_cast<size_t>(n) <= bars.size(),
               "bar load on a bar outside the bar table");
  const BarRecord& record = bars[static_cast<size_t>(n - 1)];
  const BarView bar{std::fabs(record.bar_length), record.bar_start < 0, record.bar_end < 0};

  StationValues sv;
  EndActions e;
  switch (t) {
    case kTransverseForce:
      e = transverse_force(bar, p, stretch_of(bar.length, p, r, s), sv, tables.transverse_load_sum);
      break;
    case kTorque:
      e = torque(bar, stretch_of(bar.length, p, r, s), sv);
      break;
    case kBendingMoment:
      e = bending_moment(bar, p, stretch_of(bar.length, p, r, s), sv);
      break;
    case kTemperature:
      e = temperature(bar, p, r, inertia, modulus, alpha, height);
      break;
    case kUniformForce:
      e = uniform_force(bar, p, sv, tables.transverse_load_sum);
      break;
  }
  // Temperatures leave the station tables as they are.
  if (t != kTemperature) add_stations(n, sv, tables);
  add_end_actions(n, record, e, tables);
}

}  // namespace grelha
