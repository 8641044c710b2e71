// The influence of a unit load on one response.
//
// Inputs: the model, its reduced band, the response.
// Storage: the functional's field, one 8-byte real per equation.
// Algorithm: the response as a linear function of the end displacements
// of its bars, c . u (a station: its bar's natural forces; a resultant:
// the global end actions of the bars at the node; a displacement: one
// equation); g = K^-1 c by the band's substitutions; a load's response is
// then f . g (f its equivalent nodal loads) plus its own bar's part.
// Failure modes: none; a free direction's resultant is 0 everywhere.
#include "influence/influence_field.h"

#include <array>
#include <cstdlib>

#include "influence/unit_solutions.h"

namespace grelha {
namespace {

using Row = std::array<double, 6>;

// The end forces E (V1 M1 T1 V2 M2 T2) of a bar as rows over its six end
// displacements.
std::array<Row, 6> end_force_rows(const AnalysisModel& model, int32_t bar) {
  const std::array<Row, 3> p = natural_force_rows(model, bar);
  const double length = std::abs(static_cast<double>(model.bar(bar).bar_length));
  Row v{};
  for (size_t j = 0; j < 6; ++j) v[j] = (p[2][j] - p[1][j]) / length;
  return {v, p[1], p[0], v, p[2], p[0]};
}

}  // namespace

InfluenceField::InfluenceField(const AnalysisModel& model, const BandMatrix& reduced,
                               size_t response)
    : model_(model),
      layout_{model.bar_count(), model.node_count()},
      entry_(layout_.entry(response)) {
  const size_t n = static_cast<size_t>(model.equation_count());
  std::vector<double> c(n, 0.0);
  const auto add = [&](int32_t bar, const Row& row, double factor) {
    const std::array<int32_t, 6> eq = model.bar_equations(bar);
    for (size_t j = 0; j < 6; ++j) {
      if (eq[j] != 0) c[static_cast<size_t>(eq[j] - 1)] += factor * row[j];
    }
  };
  switch (entry_.kind) {
    case ResponseLayout::Entry::Kind::kStation: {
      const std::array<Row, 6> e = end_force_rows(model, entry_.item);
      const double r = station_ratio(entry_.station);
      if (entry_.which == static_cast<int>(StationForce::kShear)) add(entry_.item, e[0], 1.0);
      if (entry_.which == static_cast<int>(StationForce::kTorque)) add(entry_.item, e[2], 1.0);
      if (entry_.which == static_cast<int>(StationForce::kMoment)) {
        add(entry_.item, e[1], 1.0 - r);
        add(entry_.item, e[4], r);
      }
      break;
    }
    case ResponseLayout::Entry::Kind::kResultant: {
      if (model.geometry.header.dof(entry_.item, entry_.which) == 1) break;  // free: none
      for (int32_t b = 1; b <= model.bar_count(); ++b) {
        const BarRecord& r = model.bar(b);
        const bool start = std::abs(r.bar_start) == entry_.item;
        const bool end = std::abs(r.bar_end) == entry_.item;
        if (!start && !end) continue;
        const std::array<Row, 6> e = end_force_rows(model, b);
        const double cx = static_cast<double>(r.bar_cos), sy = static_cast<double>(r.bar_sin);
        // The global end actions, row by row (results' formulas).
        Row g[6];
        for (size_t j = 0; j < 6; ++j) {
          g[0][j] = e[0][j];
          g[1][j] = -(e[2][j] * cx) - e[1][j] * sy;
          g[2][j] = e[1][j] * cx - e[2][j] * sy;
          g[3][j] = -e[3][j];
          g[4][j] = e[4][j] * sy + e[5][j] * cx;
          g[5][j] = e[5][j] * sy - e[4][j] * cx;
        }
        const size_t d = static_cast<size_t>(entry_.which - 1);
        if (start) add(b, g[d], 1.0);
        if (end) add(b, g[3 + d], 1.0);
      }
      break;
    }
    case ResponseLayout::Entry::Kind::kDisplacement: {
      const int32_t e = model.equation(entry_.item, entry_.which);
      if (e != 0) c[static_cast<size_t>(e - 1)] = 1.0;
      break;
    }
  }
  solve_band_8byte(reduced, c.data(), 1);
  field_.assign(n + 1, 0.0);
  for (size_t e = 0; e < n; ++e) field_[e + 1] = c[e];
}

double InfluenceField::value(const std::vector<BarForce8>& forces) const {
  double total = 0.0;
  for (const BarForce8& f : forces) {
    const BarRecord& record = model_.bar(f.bar);
    const BarForceActions<Dual> a = bar_force_actions(record, f);
    const std::array<int32_t, 6> eq = model_.bar_equations(f.bar);
    for (size_t j = 0; j < 6; ++j) {
      if (eq[j] != 0) total += a.nodal[j].v * field_[static_cast<size_t>(eq[j])];
    }
    // The part of the load's own bar, with no displacement.
    switch (entry_.kind) {
      case ResponseLayout::Entry::Kind::kStation:
        if (f.bar == entry_.item) {
          total += station_value(a.fixed_end, &a, static_cast<StationForce>(entry_.which),
                                 entry_.station)
                       .v;
        }
        break;
      case ResponseLayout::Entry::Kind::kResultant: {
        if (model_.geometry.header.dof(entry_.item, entry_.which) == 1) break;
        const std::array<Dual, 6> g = global_end_actions(
            a.fixed_end, static_cast<double>(record.bar_cos), static_cast<double>(record.bar_sin));
        const size_t d = static_cast<size_t>(entry_.which - 1);
        if (std::abs(record.bar_start) == entry_.item) total += g[d].v;
        if (std::abs(record.bar_end) == entry_.item) total += g[3 + d].v;
        break;
      }
      case ResponseLayout::Entry::Kind::kDisplacement:
        break;
    }
  }
  return total;
}

}  // namespace grelha
