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

CodeLattice::CodeLattice(const DeckPlan& deck, const GridPlan& plan, const TrafficInput& traffic,
                         const Sharing& sharing, double step, const std::string& file_name)
    : step_(step) {
  const Carriageway& c = traffic.carriageway;
  along_ = {c.dx, c.dy};
  across_ = {-c.dy, c.dx};
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  for (const PlanNode& n : plan.nodes) {
    if (!n.defined) continue;
    lo = std::min(lo, s_of({n.x, n.y}));
    hi = std::max(hi, s_of({n.x, n.y}));
  }
  s0_ = lo;
  s1_ = hi;
  // The points' count before they are made: a step far below the deck's
  // size would ask for more memory than any machine has.
  double width_points = std::floor((c.to - c.from) / step_) + 2.0;
  for (const Footway& f : traffic.footways)
    width_points += std::floor((f.to - f.from) / step_) + 2.0;
  const double rows = std::ceil((hi - lo) / step_ - 1e-9) + 1.0;
  if (!(rows * width_points <= kMostPoints)) {
    input_error(file_name, c.line,
                "CARRIAGEWAY: the lattice of GRID " + number_text(step_) + " would hold " +
                    number_text(rows * width_points) +
                    " points (at most 4e6): give a coarser GRID");
  }
  rows_ = static_cast<int32_t>(rows);
  add_strip(c.from, c.to, 0);
  carriageway_columns_ = static_cast<int32_t>(columns_.size());
  for (size_t f = 0; f < traffic.footways.size(); ++f) {
    // Strips are found inside their own bounds: the columns of one strip
    // hold the halves of its cells only.
    add_strip(traffic.footways[f].from, traffic.footways[f].to, static_cast<int32_t>(f) + 1);
  }
  const size_t count = point_count();
  on_deck_.assign(count, 0);
  along_weight_.assign(count, 0.0);
  forces_.resize(count);
  bool carriageway_on_deck = false;
  std::vector<DualShare> shares;
  for (int32_t k = 0; k < rows_; ++k) {
    for (int32_t j = 0; j < columns(); ++j) {
      const PlanPoint p = point(s(k), column(j).t);
      const PointRule rule = deck.rule_at(p, sharing);
      if (rule.kind == PointRule::Kind::kOff) continue;
      const size_t i = index(k, j);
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
      if (k > 0 && on_deck_[index(k - 1, j)]) w += 0.5 * step_;
      if (k + 1 < rows_ && on_deck_[index(k + 1, j)]) w += 0.5 * step_;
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
