// The lattice on which the code traffic loads are placed: points a step h
// apart along the direction of traffic (from the deck's first node) and
// across it (from the right-hand kerb of the carriageway, and of each
// footway, its left-hand kerb a point too), each point standing for the
// cell of plan around it.  A wheel stands at a point; an area load is
// lumped at the points, each point carrying the load on its cell, and is
// shared out to the bars as a wheel there is.  Regions whose edges are
// points (lanes, footprints) hold exactly the halves of the cells on their
// side: a uniform load over a region whose influence is linear between
// points is then integrated exactly (the trapezoidal rule).
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "envelope/deck_plan.h"
#include "influence/response_engine.h"
#include "traffic/traffic_input.h"

namespace grelha {

struct LatticeColumn {
  double t = 0.0;      // the offset across the traffic (to the left of it)
  double below = 0.0;  // the half-widths of its cell towards lower t and higher t,
  double above = 0.0;  //   within its strip
  int32_t strip = 0;   // 0 the carriageway, f + 1 footway f
};

// The deck's extent along the unit direction (dx, dy): the least and the
// largest s of its nodes.
std::pair<double, double> deck_extent(const GridPlan& plan, double dx, double dy);

class CodeLattice {
 public:
  // The columns of each strip span its widest extent across over the deck;
  // a point is open where its row's section of the strip holds it.  The
  // carriageway's open points are known `reach` rows beyond the deck each
  // way, where vehicles stand partly off it.  Fatal (InputError on the
  // CARRIAGEWAY line) when no open point of the carriageway falls on the
  // deck.
  CodeLattice(const DeckPlan& deck, const GridPlan& plan, const TrafficInput& traffic,
              const Sharing& sharing, double step, int32_t reach, const std::string& file_name);

  double step() const { return step_; }
  PlanPoint along() const { return along_; }    // the direction of traffic
  PlanPoint across() const { return across_; }  // its left normal
  int32_t rows() const { return rows_; }
  int32_t columns() const { return static_cast<int32_t>(columns_.size()); }
  // The carriageway's columns are 0 to carriageway_columns() - 1; each
  // footway's follow.
  int32_t carriageway_columns() const { return carriageway_columns_; }
  const LatticeColumn& column(int32_t j) const { return columns_[static_cast<size_t>(j)]; }
  double s(int32_t k) const { return s0_ + step_ * k; }  // a row's distance along
  double first_s() const { return s0_; }
  double last_deck_s() const { return s1_; }  // the deck's extent along the traffic
  size_t point_count() const { return static_cast<size_t>(rows_) * columns_.size(); }
  size_t index(int32_t k, int32_t j) const {
    return static_cast<size_t>(k) * columns_.size() + static_cast<size_t>(j);
  }
  PlanPoint point(double s, double t) const {
    return {along_.x * s + across_.x * t, along_.y * s + across_.y * t};
  }
  // The coordinates along and across of a point of the plan.
  double s_of(PlanPoint p) const { return p.x * along_.x + p.y * along_.y; }
  double t_of(PlanPoint p) const { return p.x * across_.x + p.y * across_.y; }

  // Whether some strip's kerbs are not straight: then points may be closed
  // and the cells cut where a kerb passes between points.
  bool shaped() const { return shaped_; }
  // Whether the carriageway's section at row k (any row within the reach)
  // holds column j: a wheel or a footprint may stand there.
  bool open(int32_t k, int32_t j) const {
    const int32_t r = std::clamp(k + reach_, 0, static_cast<int32_t>(open_first_.size()) - 1);
    return j >= open_first_[static_cast<size_t>(r)] && j <= open_last_[static_cast<size_t>(r)];
  }
  // The first and last columns the carriageway's section at row k holds
  // (first > last: none).
  std::pair<int32_t, int32_t> open_columns(int32_t k) const {
    const auto r = static_cast<size_t>(
        std::clamp(k + reach_, 0, static_cast<int32_t>(open_first_.size()) - 1));
    return {open_first_[r], open_last_[r]};
  }
  // The kerbs of strip 0 (the carriageway) or f + 1 (footway f).
  const KerbLines& kerbs(int32_t strip) const { return kerbs_[static_cast<size_t>(strip)]; }

  bool on_deck(size_t point) const { return on_deck_[point] != 0; }
  // The length along the traffic of a point's cell: half a step towards
  // each neighbour along that is on the deck (0 off the deck).
  double along_weight(size_t point) const { return along_weight_[point]; }
  // The width of a point's cell across, towards lower t and higher t: its
  // column's, cut at its row's kerbs (0 at a closed point).
  double below(size_t point) const { return below_[point]; }
  double above(size_t point) const { return above_[point]; }
  // The unit downward load at a point, shared out to the bars.
  const std::vector<BarForce8>& forces(size_t point) const { return forces_[point]; }
  // Every bar a point's load reaches.
  std::vector<int32_t> loaded_bars() const;

 private:
  void add_strip(double from, double to, int32_t strip);
  void open_points(const TrafficInput& traffic, int32_t reach);

  double step_;
  PlanPoint along_, across_;
  double s0_ = 0.0, s1_ = 0.0;
  int32_t rows_ = 0;
  std::vector<LatticeColumn> columns_;
  int32_t carriageway_columns_ = 0;
  bool shaped_ = false;
  std::vector<KerbLines> kerbs_;
  int32_t reach_ = 0;
  std::vector<int32_t> open_first_, open_last_;  // rows -reach to rows + reach - 1
  std::vector<uint8_t> open_;
  std::vector<uint8_t> on_deck_;
  std::vector<double> along_weight_, below_, above_;
  std::vector<std::vector<BarForce8>> forces_;
};

// The largest step h / q (q = 1, 2, ... 1000) of which every length is a
// whole multiple (to 1e-6 of the step); 0 when none is.
double common_step(double h, const std::vector<double>& lengths);

}  // namespace grelha
