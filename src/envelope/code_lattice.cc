// The lattice of the code traffic loads over the carriageway and footways.
#include "envelope/code_lattice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "run/keyword_lines.h"

namespace grelha {

// The points of a lattice at most: the surfaces of a block of responses are
// held at every point.
constexpr double kMostPoints = 4e6;

double common_step(double h, const std::vector<double>& lengths) {
  for (int q = 1; q <= 1000; ++q) {
    const double step = h / q;
    bool fits = true;
    for (double l : lengths) {
      const double n = l / step;
      if (std::fabs(n - std::round(n)) > 1e-6) {
        fits = false;
        break;
      }
    }
    if (fits) return step;
  }
  return 0.0;
}

void CodeLattice::add_strip(double from, double to, int32_t strip) {
  const size_t first = columns_.size();
  const double width = to - from;
  const auto whole = static_cast<int32_t>(std::floor(width / step_ + 1e-9));
  for (int32_t j = 0; j <= whole; ++j) columns_.push_back({from + step_ * j, 0.0, 0.0, strip});
  // The left-hand kerb is a point of its own where the steps miss it.
  if (to - columns_.back().t > 1e-6 * step_) {
    columns_.push_back({to, 0.0, 0.0, strip});
  } else {
    columns_.back().t = to;
  }
  for (size_t j = first; j < columns_.size(); ++j) {
    if (j > first) columns_[j].below = 0.5 * (columns_[j].t - columns_[j - 1].t);
    if (j + 1 < columns_.size()) columns_[j].above = 0.5 * (columns_[j + 1].t - columns_[j].t);
  }
}

std::pair<double, double> deck_extent(const GridPlan& plan, double dx, double dy) {
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  for (const PlanNode& n : plan.nodes) {
    if (!n.defined) continue;
    lo = std::min(lo, n.x * dx + n.y * dy);
    hi = std::max(hi, n.x * dx + n.y * dy);
  }
  return {lo, hi};
}

namespace {

// A strip's columns from its least right offset to its largest left one
// over the deck.
std::pair<double, double> strip_bounds(const StripOutline& o, double s0, double s1) {
  if (!o.shaped()) return {o.from, o.to};
  return {o.kerbs.least_right(s0, s1), o.kerbs.most_left(s0, s1)};
}

// The columns first to last (of the strip's columns from `begin` to
// `end` - 1) that the strip's section at s holds; first > last for none.
std::pair<int32_t, int32_t> open_range(const std::vector<LatticeColumn>& columns, int32_t begin,
                                       int32_t end, const KerbLines& kerbs, double s,
                                       double tolerance) {
  const double lo = kerbs.right_at(s) - tolerance, hi = kerbs.left_at(s) + tolerance;
  int32_t first = begin;
  while (first < end && columns[static_cast<size_t>(first)].t < lo) ++first;
  int32_t last = end - 1;
  while (last >= first && columns[static_cast<size_t>(last)].t > hi) --last;
  return {first, last};
}

}  // namespace

void CodeLattice::open_points(const TrafficInput& traffic, int32_t reach) {
  const size_t count = point_count();
  open_.assign(count, 1);
  below_.resize(count);
  above_.resize(count);
  for (int32_t k = 0; k < rows_; ++k) {
    for (int32_t j = 0; j < columns(); ++j) {
      below_[index(k, j)] = column(j).below;
      above_[index(k, j)] = column(j).above;
    }
  }
  reach_ = reach;
  const auto span = static_cast<size_t>(rows_ + 2 * reach);
  open_first_.assign(span, 0);
  open_last_.assign(span, carriageway_columns_ - 1);
  if (!shaped_) return;
  const double tolerance = 1e-6 * step_;
  const Carriageway& c = traffic.carriageway;
  for (int32_t r = -reach; r < rows_ + reach; ++r) {
    const auto [first, last] =
        open_range(columns_, 0, carriageway_columns_, c.kerbs, s(r), tolerance);
    open_first_[static_cast<size_t>(r + reach)] = first;
    open_last_[static_cast<size_t>(r + reach)] = last;
  }
  // Each strip's points at every row of the deck: closed outside its
  // section, the cells of its end points cut at the kerbs.
  int32_t begin = 0;
  for (size_t strip = 0; strip < kerbs_.size(); ++strip) {
    int32_t end = begin;
    while (end < columns() && column(end).strip == static_cast<int32_t>(strip)) ++end;
    const StripOutline& o =
        strip == 0 ? static_cast<const StripOutline&>(c) : traffic.footways[strip - 1];
    if (o.shaped()) {
      for (int32_t k = 0; k < rows_; ++k) {
        const auto [first, last] = open_range(columns_, begin, end, o.kerbs, s(k), tolerance);
        const double lo = o.kerbs.right_at(s(k)), hi = o.kerbs.left_at(s(k));
        for (int32_t j = begin; j < end; ++j) {
          const size_t i = index(k, j);
          if (j < first || j > last) {
            open_[i] = 0;
            below_[i] = above_[i] = 0.0;
            continue;
          }
          if (j == first) below_[i] = std::max(0.0, column(j).t - lo);
          if (j == last) above_[i] = std::max(0.0, hi - column(j).t);
        }
      }
    }
    begin = end;
  }
}

CodeLattice::CodeLattice(const DeckPlan& deck, const GridPlan& plan, const TrafficInput& traffic,
                         const Sharing& sharing, double step, int32_t reach,
                         const std::string& file_name)
    : step_(step) {
  const Carriageway& c = traffic.carriageway;
  along_ = {c.dx, c.dy};
  across_ = {-c.dy, c.dx};
  const auto [lo, hi] = deck_extent(plan, c.dx, c.dy);
  s0_ = lo;
  s1_ = hi;
  shaped_ = c.shaped();
  kerbs_.push_back(c.kerbs);
  std::vector<std::pair<double, double>> bounds{strip_bounds(c, lo, hi)};
  for (const Footway& f : traffic.footways) {
    shaped_ = shaped_ || f.shaped();
    kerbs_.push_back(f.kerbs);
    bounds.push_back(strip_bounds(f, lo, hi));
  }
  // The points' count before they are made: a step far below the deck's
  // size would ask for more memory than any machine has.
  double width_points = 0.0;
  for (const auto& [from, to] : bounds) width_points += std::floor((to - from) / step_) + 2.0;
  const double rows = std::ceil((hi - lo) / step_ - 1e-9) + 1.0;
  if (!(rows * width_points <= kMostPoints)) {
    input_error(file_name, c.line,
                "CARRIAGEWAY: the lattice of GRID " + number_text(step_) + " would hold " +
                    number_text(rows * width_points) +
                    " points (at most 4e6): give a coarser GRID");
  }
  rows_ = static_cast<int32_t>(rows);
  // Strips are found inside their own bounds: the columns of one strip
  // hold the halves of its cells only.
  for (size_t f = 0; f < bounds.size(); ++f) {
    add_strip(bounds[f].first, bounds[f].second, static_cast<int32_t>(f));
    if (f == 0) carriageway_columns_ = static_cast<int32_t>(columns_.size());
  }
  open_points(traffic, reach);
  const size_t count = point_count();
  on_deck_.assign(count, 0);
  along_weight_.assign(count, 0.0);
  forces_.resize(count);
  bool carriageway_on_deck = false;
  std::vector<DualShare> shares;
  // On the deck whether open or not: a cell's length along is cut by the
  // deck's edges, and across (each row's section) by the kerbs.
  std::vector<uint8_t> in_deck(count, 0);
  for (int32_t k = 0; k < rows_; ++k) {
    for (int32_t j = 0; j < columns(); ++j) {
      const size_t i = index(k, j);
      const PlanPoint p = point(s(k), column(j).t);
      const PointRule rule = deck.rule_at(p, sharing);
      if (rule.kind == PointRule::Kind::kOff) continue;
      in_deck[i] = 1;
      if (!open_[i]) continue;
      on_deck_[i] = 1;
      if (j < carriageway_columns_) carriageway_on_deck = true;
      shares.clear();
      deck.shares(rule, sharing, Dual(p.x), Dual(p.y), shares);
      for (const DualShare& sh : shares) {
        forces_[i].push_back({sh.bar, -sh.fraction.v, sh.ratio.v, Dual(0.0)});
      }
    }
  }
  if (!carriageway_on_deck) {
    input_error(file_name, c.line,
                "CARRIAGEWAY: misses the deck (no point of it lies on a bar or "
                "inside a cell of the grid)");
  }
  for (int32_t k = 0; k < rows_; ++k) {
    for (int32_t j = 0; j < columns(); ++j) {
      const size_t i = index(k, j);
      if (!on_deck_[i]) continue;
      double w = 0.0;
      if (k > 0 && in_deck[index(k - 1, j)]) w += 0.5 * step_;
      if (k + 1 < rows_ && in_deck[index(k + 1, j)]) w += 0.5 * step_;
      along_weight_[i] = w;
    }
  }
}

std::vector<int32_t> CodeLattice::loaded_bars() const {
  std::vector<int32_t> bars;
  for (const std::vector<BarForce8>& f : forces_) {
    for (const BarForce8& b : f) bars.push_back(b.bar);
  }
  std::sort(bars.begin(), bars.end());
  bars.erase(std::unique(bars.begin(), bars.end()), bars.end());
  return bars;
}

}  // namespace grelha
