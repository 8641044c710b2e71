// Superposition of the unit responses for the forces of a moving load.
#include "influence/response_engine.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "run/check.h"
#include "solver/element_stiffness.h"

namespace grelha {

// Each force is turned into nodal loads, which are summed by unit-response column; the columns
// weighted by these sums give the displacements. A bar's constant factors turn its displacements
// into end forces, the fixed-end actions of the forces on it are added, and stations and nodal
// resultants follow from those. One response, all of them or a range come out of this same path.
// The constructor builds the factors and bar lists, which the const methods then read. Ranges come
// from split, whose equation tables range_responses relies on.
Dual station_value(const std::array<Dual, 6>& e, const BarForceActions<Dual>* own, StationForce f,
                   int k) {
  const size_t s = static_cast<size_t>(k);
  switch (f) {
    case StationForce::kShear:
      return own ? e[0] + own->shear[s] : e[0];
    case StationForce::kMoment: {
      // The end moments are joined by a straight line, and the forces on the bar add their own
      // curve to it. With e[1] = 0, e[4] = 12 and a ratio of 0.25 the line gives 3.
      const Dual line = (e[4] - e[1]) * station_ratio(k) + e[1];
      return own ? line + own->moment[s] : line;
    }
    case StationForce::kTorque:
      return e[2];
  }
  return {};
}

// Multiplies the basic stiffness by the transposed mode matrix, so that a row times the bar's six
// displacements gives one natural force: row 0 the torque, row 1 the moment at the start, row 2
// the moment at the end, the order bar_end_forces reads. No load enters, so one product per bar
// serves every position.
std::array<std::array<double, 6>, 3> natural_force_rows(const AnalysisModel& model, int32_t bar) {
  const BarRecord& r = model.bar(bar);
  const BasicStiffness bs = basic_stiffness(r, model.geometry.header);
  const ModeMatrix mm = mode_matrix(r.bar_length, r.bar_cos, r.bar_sin);
  std::array<std::array<double, 6>, 3> p{};
  for (size_t a = 0; a < 3; ++a) {
    for (size_t k = 0; k < 6; ++k) {
      double s = 0.0;
      for (size_t n = 0; n < 3; ++n) {
        s = s + static_cast<double>(bs[a][n]) * static_cast<double>(mm[k][n]);
      }
      p[a][k] = s;
    }
  }
  return p;
}

// Bars, nodes and equations are numbered from 1 and the vectors from 0, hence the - 1 wherever one
// is indexed. Equation 0 stands for a direction without an unknown and has no entry in any column.
ResponseEngine::ResponseEngine(const AnalysisModel& model, const UnitSolutions& unit)
    : model_(model), unit_(unit), layout_{model.bar_count(), model.node_count()} {
  bars_.resize(static_cast<size_t>(model.bar_count()));
  bars_at_node_.resize(static_cast<size_t>(model.node_count()));
  for (int32_t b = 1; b <= model.bar_count(); ++b) {
    const BarRecord& r = model.bar(b);
    BarFactors& f = bars_[static_cast<size_t>(b - 1)];
    f.p = natural_force_rows(model, b);
    f.equations = model.bar_equations(b);
    equations_.push_back(f.equations);
    f.length = std::fabs(static_cast<double>(r.bar_length));
    f.cos = static_cast<double>(r.bar_cos);
    f.sin = static_cast<double>(r.bar_sin);
    // The sign of the stored node number is dropped because the number serves as an index from
    // here on; it must not be 0.
    f.start = std::abs(r.bar_start);
    f.end = std::abs(r.bar_end);
    bars_at_node_[static_cast<size_t>(f.start - 1)].push_back(b);
    // A bar with both ends at one node is listed there once: the resultant loops test both ends of
    // each listed bar, and a second entry would add each end twice.
    if (f.end != f.start) bars_at_node_[static_cast<size_t>(f.end - 1)].push_back(b);
  }
}

// Tells beforehand whether forces on this bar can be summed: sum_loads and merged_columns check
// that every nonzero equation of a loaded bar has a column. Fixed directions need none.
bool ResponseEngine::covers_bar(int32_t bar) const {
  for (int32_t e : bars_[static_cast<size_t>(bar - 1)].equations) {
    if (e != 0 && unit_.column_of(e) < 0) return false;
  }
  return true;
}

// A binary search, so `bars` must be increasing and `actions` in the same order, as sum_loads
// leaves them. Null means that no force stands on the bar; otherwise the pointer lasts only as
// long as these sums stay unchanged.
const BarForceActions<Dual>* ResponseEngine::LoadSums::of_bar(int32_t bar) const {
  const auto it = std::lower_bound(bars.begin(), bars.end(), bar);
  return it != bars.end() && *it == bar ? &actions[static_cast<size_t>(it - bars.begin())]
                                        : nullptr;
}

namespace {

// Loads summed by unit-response column, the columns in the order they first
// come and each column's loads added in the order they come (the same bits
// as a dense table of slots).  A small open-addressed table of slots on the
// stack serves the few columns of a position; a dense one over every
// column is taken only when they are many.  Nothing is kept between calls:
// each thread sums its own.
class ColumnSums {
 public:
  explicit ColumnSums(size_t column_count) : column_count_(column_count) { slots_.fill(-1); }

  void add(int32_t column, Dual load) {
    // A reference into the table, so that writing the new index through it claims the free slot
    // the search stopped at.
    int32_t& at = slot(column);
    if (at < 0) {
      at = static_cast<int32_t>(sums_.size());
      sums_.emplace_back(column, load);
      // The change to the dense table comes as the 129th column enters, so the 256 slots never
      // fill and the probe in slot always ends, at the column itself or at a free slot. It must
      // follow the write to `at`, which may refer to the small table.
      if (dense_.empty() && sums_.size() > kSlots / 2) go_dense();
    } else {
      sums_[static_cast<size_t>(at)].second += load;
    }
  }
  // Moves the sums out while the slots still hold indices into them, so nothing may be added
  // afterwards.
  std::vector<std::pair<int32_t, Dual>> take() { return std::move(sums_); }

 private:
  static constexpr size_t kSlots = 256;  // a power of two

  int32_t& slot(int32_t column) {
    if (!dense_.empty()) return dense_[static_cast<size_t>(column)];
    // The multiplier is odd, so columns that differ modulo 256 start at different slots. Column 1
    // starts at 177 and column 2 at 98; column 257 also starts at 177 and, if column 1 is there,
    // moves on to 178.
    size_t k = (static_cast<size_t>(column) * 2654435761u) & (kSlots - 1);
    while (slots_[k] >= 0 && sums_[static_cast<size_t>(slots_[k])].first != column) {
      k = (k + 1) & (kSlots - 1);
    }
    return slots_[k];
  }
  void go_dense() {
    // One entry per column number, so each column added must be below column_count_. The sums keep
    // their places and only the way to find them changes.
    dense_.assign(column_count_, -1);
    for (size_t k = 0; k < sums_.size(); ++k) {
      dense_[static_cast<size_t>(sums_[k].first)] = static_cast<int32_t>(k);
    }
  }

  size_t column_count_;
  std::array<int32_t, kSlots> slots_;
  std::vector<int32_t> dense_;
  std::vector<std::pair<int32_t, Dual>> sums_;
};

}  // namespace

// Gathers what does not depend on the response wanted: nodal loads by column, and fixed-end and
// station actions by loaded bar. One result can therefore serve every range of a position.
ResponseEngine::LoadSums ResponseEngine::sum_loads(const std::vector<BarForce8>& forces) const {
  LoadSums sums;
  ColumnSums columns(unit_.equations().size());
  std::vector<std::pair<int32_t, size_t>> bar_order;  // bar, index into the actions
  for (const BarForce8& f : forces) {
    const BarForceActions<Dual> a = bar_force_actions(model_.bar(f.bar), f);
    const BarFactors& bar = bars_[static_cast<size_t>(f.bar - 1)];
    for (size_t k = 0; k < 6; ++k) {
      const int32_t e = bar.equations[k];
      if (e == 0) continue;  // a fixed direction: the support takes it
      const int32_t c = unit_.column_of(e);
      GRELHA_CHECK(c >= 0, "a force on a bar whose unit responses were not solved");
      columns.add(c, a.nodal[k]);
    }
    // A linear search over the bars met so far; its cost grows with the number of different loaded
    // bars, not with the number of bars in the model.
    size_t at = 0;
    while (at < bar_order.size() && bar_order[at].first != f.bar) ++at;
    if (at == bar_order.size()) {
      bar_order.emplace_back(f.bar, sums.actions.size());
      sums.actions.push_back(a);
      continue;
    }
    // A further force on a bar already met adds to that bar's actions. The nodal part is left as
    // the first force set it, because the columns have already taken every force's nodal loads.
    BarForceActions<Dual>& own = sums.actions[bar_order[at].second];
    for (size_t k = 0; k < 6; ++k) own.fixed_end[k] += a.fixed_end[k];
    for (size_t k = 0; k < static_cast<size_t>(kStations); ++k) {
      own.shear[k] += a.shear[k];
      own.moment[k] += a.moment[k];
    }
  }
  sums.columns = columns.take();
  // The loaded bars in increasing order, for the look-ups.
  std::sort(bar_order.begin(), bar_order.end());
  // The sorted pairs still carry the old positions of the actions, so these are copied into a
  // second vector in the new order; `bars` and `actions` must match index by index for of_bar.
  std::vector<BarForceActions<Dual>> sorted;
  sorted.reserve(bar_order.size());
  for (const auto& [bar, index] : bar_order) {
    sums.bars.push_back(bar);
    sorted.push_back(sums.actions[index]);
  }
  sums.actions = std::move(sorted);
  return sums;
}

// Returns shear, moment and torque at the start, then the same at the end. The displacements give
// the part of a bar without load; `own` adds the fixed-end actions of the forces on it, and null
// leaves them out.
std::array<Dual, 6> ResponseEngine::bar_end_forces(int32_t bar, const std::array<Dual, 6>& u,
                                                   const BarForceActions<Dual>* own) const {
  const BarFactors& f = bars_[static_cast<size_t>(bar - 1)];
  std::array<Dual, 3> q;
  for (size_t a = 0; a < 3; ++a) {
    Dual s;
    for (size_t k = 0; k < 6; ++k) s += u[k] * f.p[a][k];
    q[a] = s;
  }
  // Without load along the bar the shear is constant and equals the slope of the moment: end
  // moments 3 and 15 over a length of 6 give 2 at both ends.
  const Dual v = (q[2] - q[1]) / f.length;
  std::array<Dual, 6> e = {v, q[1], q[0], v, q[2], q[0]};
  if (own) {
    for (size_t k = 0; k < 6; ++k) e[k] += own->fixed_end[k];
  }
  return e;
}

// Turns the end forces into the global directions by the bar's cosine and sine. The end's three
// carry the opposite sign to the start's: with c = 1 and s = 0 the result is {V, -T, M, -V, T,
// -M}, each half with its own end's values. Two such bars in line with equal forces thus cancel at
// their common node.
std::array<Dual, 6> global_end_actions(const std::array<Dual, 6>& e, double c, double s) {
  return {e[0],  -(e[2] * c) - e[1] * s, e[1] * c - e[2] * s,
          -e[3], e[4] * s + e[5] * c,    e[5] * s - e[4] * c};
}

namespace {

// The nodal loads of the forces summed by unit-response column: a deck's
// forces share their bars, so the sums are far fewer than the forces.
std::vector<std::pair<int32_t, Dual>> merged_columns(
    const std::vector<BarForce8>& forces, const AnalysisModel& model, const UnitSolutions& unit,
    const std::vector<std::array<int32_t, 6>>& equations) {
  // Only the end actions are computed here, not those at the stations as in sum_loads, since
  // response_with works out the one station it needs by itself.
  ColumnSums columns(unit.equations().size());
  std::array<Dual, 6> fixed_end, nodal;
  for (const BarForce8& f : forces) {
    const BarRecord& record = model.bar(f.bar);
    bar_force_ends(record, force_stretch(record, f), fixed_end, nodal);
    const std::array<int32_t, 6>& eq = equations[static_cast<size_t>(f.bar - 1)];
    for (size_t j = 0; j < 6; ++j) {
      if (eq[j] == 0) continue;
      const int32_t c = unit.column_of(eq[j]);
      GRELHA_CHECK(c >= 0, "a force on a bar whose unit responses were not solved");
      columns.add(c, nodal[j]);
    }
  }
  return columns.take();
}

}  // namespace

Dual ResponseEngine::response(size_t index, const std::vector<BarForce8>& forces) const {
  return response_with(index, forces, merged_columns(forces, model_, unit_, equations_));
}

// `columns` must be the sums of these same `forces`: the displacements come from the columns and
// the fixed-end and station parts from the forces, and a mismatch would mix two positions.
Dual ResponseEngine::response_with(size_t index, const std::vector<BarForce8>& forces,
                                   const std::vector<std::pair<int32_t, Dual>>& columns) const {
  const ResponseLayout::Entry entry = layout_.entry(index);
  // Reads one equation across the loaded columns. The unit responses do not change with the
  // position, so the value and the slope are weighted by the same g.
  const auto displacement = [&](int32_t e) {
    Dual u;
    if (e == 0) return u;
    for (const auto& [c, load] : columns) {
      const double g = unit_.at(e, c);
      u.v += load.v * g;
      u.d += load.d * g;
    }
    return u;
  };
  // A bar's end forces: its six displacements, and the fixed-end actions
  // of the forces on it (their station part at `station`, when >= 0).
  BarForceActions<Dual> own;
  const auto end_forces = [&](int32_t b, int station, bool& loaded) {
    const BarFactors& bar = bars_[static_cast<size_t>(b - 1)];
    std::array<Dual, 6> u;
    for (size_t k = 0; k < 6; ++k) u[k] = displacement(bar.equations[k]);
    // `own` lives outside the lambda because station_value reads it after the call. It is cleared
    // each time, or the forces of a bar handled before would stay in it.
    own = BarForceActions<Dual>();
    loaded = false;
    std::array<Dual, 6> fixed_end, nodal;
    for (const BarForce8& f : forces) {
      if (f.bar != b) continue;
      loaded = true;
      const ForceStretch<Dual> st = force_stretch(model_.bar(f.bar), f);
      bar_force_ends(model_.bar(f.bar), st, fixed_end, nodal);
      for (size_t k = 0; k < 6; ++k) own.fixed_end[k] += fixed_end[k];
      // A negative station means that only the end forces are wanted, as for a nodal resultant,
      // and the station part is skipped.
      if (station < 0) continue;
      Dual shear, moment;
      station_part(st, station, shear, moment);
      own.shear[static_cast<size_t>(station)] += shear;
      own.moment[static_cast<size_t>(station)] += moment;
    }
    return bar_end_forces(b, u, loaded ? &own : nullptr);
  };
  bool loaded = false;
  switch (entry.kind) {
    case ResponseLayout::Entry::Kind::kStation: {
      const std::array<Dual, 6> e = end_forces(entry.item, entry.station, loaded);
      return station_value(e, loaded ? &own : nullptr, static_cast<StationForce>(entry.which),
                           entry.station);
    }
    case ResponseLayout::Entry::Kind::kDisplacement:
      return displacement(model_.equation(entry.item, entry.which));
    case ResponseLayout::Entry::Kind::kResultant: {
      // A direction whose dof is 1 has a zero resultant by rule, so the sum over the bars is not
      // formed. The other methods clear the same entries after summing.
      if (model_.geometry.header.dof(entry.item, entry.which) == 1) return {};
      Dual r;
      const size_t d = static_cast<size_t>(entry.which - 1);
      for (int32_t b : bars_at_node_[static_cast<size_t>(entry.item - 1)]) {
        const BarFactors& f = bars_[static_cast<size_t>(b - 1)];
        const std::array<Dual, 6> g = global_end_actions(end_forces(b, -1, loaded), f.cos, f.sin);
        // Two separate tests, not an else, so that a bar with both ends at the node adds both.
        if (f.start == entry.item) r += g[d];
        if (f.end == entry.item) r += g[3 + d];
      }
      return r;
    }
  }
  return {};
}

// The columns are merged once and shared by all the indices asked for, whereas response merges
// them anew at each call.
void ResponseEngine::responses(const size_t* index, size_t count,
                               const std::vector<BarForce8>& forces, Dual* out) const {
  const std::vector<std::pair<int32_t, Dual>> columns =
      merged_columns(forces, model_, unit_, equations_);
  for (size_t k = 0; k < count; ++k) out[k] = response_with(index[k], forces, columns);
}

// Forms every displacement first and then goes through each bar once, which suits a full set;
// response_with instead sums over the columns for each displacement it reads.
void ResponseEngine::all_responses(const std::vector<BarForce8>& forces,
                                   std::vector<Dual>& out) const {
  const LoadSums sums = sum_loads(forces);
  const size_t n = static_cast<size_t>(model_.equation_count());
  std::vector<double> uv(n + 1, 0.0), ud(n + 1, 0.0);  // by equation, 0 unused
  for (const auto& [column, load] : sums.columns) {
    const double* x = unit_.column(column);
    for (size_t e = 0; e < n; ++e) {
      uv[e + 1] += load.v * x[e];
      ud[e + 1] += load.d * x[e];
    }
  }
  // The zeros are needed: the resultants are built up by += as the bars go by, each bar adding to
  // its two nodes.
  out.assign(layout_.size(), Dual());
  const auto u_at = [&](int32_t e) {
    return e == 0 ? Dual() : Dual(uv[static_cast<size_t>(e)], ud[static_cast<size_t>(e)]);
  };
  for (int32_t b = 1; b <= layout_.bar_count; ++b) {
    const BarFactors& f = bars_[static_cast<size_t>(b - 1)];
    std::array<Dual, 6> u;
    for (size_t k = 0; k < 6; ++k) u[k] = u_at(f.equations[k]);
    const BarForceActions<Dual>* own = sums.bars.empty() ? nullptr : sums.of_bar(b);
    const std::array<Dual, 6> e = bar_end_forces(b, u, own);
    for (int k = 0; k < kStations; ++k) {
      for (StationForce q : {StationForce::kShear, StationForce::kMoment, StationForce::kTorque}) {
        out[layout_.station(b, q, k)] = station_value(e, own, q, k);
      }
    }
    const std::array<Dual, 6> g = global_end_actions(e, f.cos, f.sin);
    for (int d = 1; d <= 3; ++d) {
      out[layout_.resultant(f.start, d)] += g[static_cast<size_t>(d - 1)];
      out[layout_.resultant(f.end, d)] += g[static_cast<size_t>(d + 2)];
    }
  }
  const GeometryHeader& h = model_.geometry.header;
  for (int32_t node = 1; node <= layout_.node_count; ++node) {
    for (int d = 1; d <= 3; ++d) {
      // This waits until all bars are summed, since a later bar could otherwise add to a cleared
      // entry.
      if (h.dof(node, d) == 1) out[layout_.resultant(node, d)] = Dual();
      out[layout_.displacement(node, d)] = u_at(model_.equation(node, d));
    }
  }
}

std::vector<ResponseEngine::Range> ResponseEngine::split(int32_t parts) const {
  std::vector<Range> ranges;
  const int32_t bars = layout_.bar_count, nodes = layout_.node_count;
  // More parts than the larger of the two counts would leave some with neither bars nor nodes; at
  // least one range is returned.
  parts = std::max<int32_t>(1, std::min<int32_t>(parts, std::max(bars, nodes)));
  for (int32_t p = 0; p < parts; ++p) {
    Range r;
    // Neighbouring shares meet without gap or overlap: 10 bars in 3 parts give 1 to 3, 4 to 6 and
    // 7 to 10. With fewer nodes than parts some shares are empty, first above last: 2 nodes in 3
    // parts give 1 to 0, 1 to 1 and 2 to 2. The 64-bit product keeps large counts from
    // overflowing.
    r.first_bar = static_cast<int32_t>(int64_t(bars) * p / parts) + 1;
    r.last_bar = static_cast<int32_t>(int64_t(bars) * (p + 1) / parts);
    r.first_node = static_cast<int32_t>(int64_t(nodes) * p / parts) + 1;
    r.last_node = static_cast<int32_t>(int64_t(nodes) * (p + 1) / parts);
    // The bounds start crossed, so a range that reads no free equation ends with hi < lo and gets
    // no tables.
    int32_t lo = model_.equation_count() + 1, hi = 0;
    const auto take = [&](int32_t b) {
      for (int32_t e : bars_[static_cast<size_t>(b - 1)].equations) {
        if (e == 0) continue;
        lo = std::min(lo, e);
        hi = std::max(hi, e);
      }
    };
    for (int32_t b = r.first_bar; b <= r.last_bar; ++b) take(b);
    for (int32_t n = r.first_node; n <= r.last_node; ++n) {
      // A node's resultant needs all the bars that meet there, also those outside the range's own
      // bars, so their equations count too.
      for (int32_t b : bars_at_node_[static_cast<size_t>(n - 1)]) take(b);
      for (int d = 1; d <= 3; ++d) {
        if (const int32_t e = model_.equation(n, d); e != 0) {
          lo = std::min(lo, e);
          hi = std::max(hi, e);
        }
      }
    }
    r.first_equation = lo;
    r.last_equation = hi;
    if (hi >= lo) {
      // `place` runs over lo to hi: -1 for an equation not read, 0 as a mere mark until the pass
      // below numbers the marked ones.
      r.place.assign(static_cast<size_t>(hi - lo + 1), -1);
      const auto mark = [&](int32_t e) {
        if (e != 0) r.place[static_cast<size_t>(e - lo)] = 0;
      };
      for (int32_t b = r.first_bar; b <= r.last_bar; ++b) {
        for (int32_t e : bars_[static_cast<size_t>(b - 1)].equations) mark(e);
      }
      for (int32_t n = r.first_node; n <= r.last_node; ++n) {
        for (int32_t b : bars_at_node_[static_cast<size_t>(n - 1)]) {
          for (int32_t e : bars_[static_cast<size_t>(b - 1)].equations) mark(e);
        }
        for (int d = 1; d <= 3; ++d) mark(model_.equation(n, d));
      }
      // Equations 5, 7 and 8 with lo = 5 give place {0, -1, 1, 2} and the list {5, 7, 8}. The list
      // says what to gather from a column, `place` where a given equation then lies.
      for (size_t k = 0; k < r.place.size(); ++k) {
        if (r.place[k] < 0) continue;
        r.place[k] = static_cast<int32_t>(r.equations.size());
        r.equations.push_back(lo + static_cast<int32_t>(k));
      }
    }
    ranges.push_back(r);
  }
  return ranges;
}

void ResponseEngine::range_responses(const std::vector<BarForce8>& forces, const Range& range,
                                     Dual* stations, Dual* nodes) const {
  range_responses(sum_loads(forces), range, stations, nodes);
}

void ResponseEngine::range_responses(const LoadSums& sums, const Range& range, Dual* stations,
                                     Dual* nodes) const {
  // A batch of one, so that single positions and batches run through the same code.
  const LoadSums* one[1] = {&sums};
  range_responses(one, 1, range, &stations, &nodes);
}

void ResponseEngine::range_responses(const LoadSums* const* sums, size_t count, const Range& range,
                                     Dual* const* stations, Dual* const* nodes) const {
  GRELHA_CHECK(count >= 1 && count <= kBatch, "a batch of one to three positions");
  const int32_t lo = range.first_equation;
  const bool listed = !range.equations.empty();
  const size_t span = listed ? range.equations.size()
                      : range.last_equation >= lo
                          ? static_cast<size_t>(range.last_equation - lo + 1)
                          : 0;
  // The unit responses at the equations read: a stretch of a column, or
  // those listed (index - 1: equations from 1).
  std::vector<size_t> place(span);
  for (size_t k = 0; k < span; ++k) {
    place[k] =
        listed ? static_cast<size_t>(range.equations[k] - 1) : static_cast<size_t>(lo - 1) + k;
  }
  // The columns any position loads, each with every position's load (0
  // where it loads none), in the order they first come.
  std::vector<std::pair<int32_t, std::array<Dual, kBatch>>> columns;
  // One slot for each unit-response column, so that a column loaded by several positions is listed
  // once and its entries are read in one pass.
  std::vector<int32_t> slot(unit_.equations().size(), -1);
  for (size_t k = 0; k < count; ++k) {
    for (const auto& [column, load] : sums[k]->columns) {
      int32_t& at = slot[static_cast<size_t>(column)];
      if (at < 0) {
        at = static_cast<int32_t>(columns.size());
        columns.emplace_back(column, std::array<Dual, kBatch>{});
      }
      // Assigned, not added: ColumnSums leaves each column once in the sums of a position.
      columns[static_cast<size_t>(at)].second[k] = load;
    }
  }
  // The displacements the range reads, by equation from lo: values and
  // slopes of each position, side by side.
  std::vector<double> u(2 * kBatch * span, 0.0);
  double* uv[kBatch];
  double* ud[kBatch];
  // Six stretches of `span` numbers in one block: values of position 0, its slopes, values of
  // position 1 and so on. Space for a full batch is taken even when fewer positions come.
  for (size_t k = 0; k < kBatch; ++k) {
    uv[k] = u.data() + 2 * k * span;
    ud[k] = uv[k] + span;
  }
  for (const auto& [column, load] : columns) {
    const double* x = unit_.column(column);
    // The full batch fetches each entry of the column once for all six sums; a smaller one goes
    // through the column once for each position.
    if (count == kBatch) {
      const double v0 = load[0].v, d0 = load[0].d, v1 = load[1].v, d1 = load[1].d;
      const double v2 = load[2].v, d2 = load[2].d;
      for (size_t e = 0; e < span; ++e) {
        const double g = x[place[e]];
        uv[0][e] += v0 * g;
        ud[0][e] += d0 * g;
        uv[1][e] += v1 * g;
        ud[1][e] += d1 * g;
        uv[2][e] += v2 * g;
        ud[2][e] += d2 * g;
      }
      continue;
    }
    for (size_t k = 0; k < count; ++k) {
      const double v = load[k].v, d = load[k].d;
      for (size_t e = 0; e < span; ++e) {
        const double g = x[place[e]];
        uv[k][e] += v * g;
        ud[k][e] += d * g;
      }
    }
  }
  for (size_t k = 0; k < count; ++k) {
    range_outputs(*sums[k], range, uv[k], ud[k], stations[k], nodes[k]);
  }
}

// Writes from the start of the two arrays given, not at the indices of the full layout: kPerBar
// numbers for each bar of the range and six for each node. Ranges with separate arrays can thus be
// filled independently.
void ResponseEngine::range_outputs(const LoadSums& sums, const Range& range, const double* uv,
                                   const double* ud, Dual* stations, Dual* nodes) const {
  const int32_t lo = range.first_equation;
  const bool listed = !range.equations.empty();
  const auto u_at = [&](int32_t e) {
    if (e == 0) return Dual();
    // Only equations marked by split may be asked for, since an unmarked one has place -1, which
    // is no index.
    const size_t at = listed ? static_cast<size_t>(range.place[static_cast<size_t>(e - lo)])
                             : static_cast<size_t>(e - lo);
    return Dual(uv[at], ud[at]);
  };
  const auto end_forces_of = [&](int32_t b) {
    const BarFactors& f = bars_[static_cast<size_t>(b - 1)];
    std::array<Dual, 6> u;
    for (size_t k = 0; k < 6; ++k) u[k] = u_at(f.equations[k]);
    return bar_end_forces(b, u, sums.bars.empty() ? nullptr : sums.of_bar(b));
  };
  for (int32_t b = range.first_bar; b <= range.last_bar; ++b) {
    const BarForceActions<Dual>* own = sums.bars.empty() ? nullptr : sums.of_bar(b);
    const std::array<Dual, 6> e = end_forces_of(b);
    // Within a bar all stations of the shear come first, then those of the moment, then those of
    // the torque.
    Dual* out = stations + static_cast<size_t>(b - range.first_bar) * ResponseLayout::kPerBar;
    for (int q = 0; q < 3; ++q) {
      for (int k = 0; k < kStations; ++k) {
        out[q * kStations + k] = station_value(e, own, static_cast<StationForce>(q), k);
      }
    }
  }
  const GeometryHeader& h = model_.geometry.header;
  for (int32_t n = range.first_node; n <= range.last_node; ++n) {
    Dual* out = nodes + static_cast<size_t>(n - range.first_node) * 6;
    for (int d = 0; d < 6; ++d) out[d] = Dual();
    for (int32_t b : bars_at_node_[static_cast<size_t>(n - 1)]) {
      const BarFactors& f = bars_[static_cast<size_t>(b - 1)];
      // The end forces are worked out again here rather than kept from the loop above, as a bar at
      // this node may belong to another range.
      const std::array<Dual, 6> g = global_end_actions(end_forces_of(b), f.cos, f.sin);
      for (size_t d = 0; d < 3; ++d) {
        if (f.start == n) out[d] += g[d];
        if (f.end == n) out[d] += g[3 + d];
      }
    }
    for (int d = 1; d <= 3; ++d) {
      if (h.dof(n, d) == 1) out[d - 1] = Dual();
      // Entries 0 to 2 of a node are its resultants and 3 to 5 its displacements, so d = 1 goes to
      // 3.
      out[d + 2] = u_at(model_.equation(n, d));
    }
  }
}

}  // namespace grelha
