// A vehicle moving along its lane over the deck as the influence search
// sees it (influence/moving_search.h): its reference point at distance s
// along the lane, moved across it by a fixed offset; the breakpoints of s
// where a wheel or a part of its uniform load changes the bar, node, cell
// or chord that takes it, or leaves the deck; and its forces on the bars
// at any s under the sharing found inside one piece.
#pragma once

#include <vector>

#include "envelope/deck_plan.h"
#include "envelope/envelope_input.h"
#include "influence/moving_search.h"

namespace grelha {

class LaneTrack : public MovingForces {
 public:
  // `offset`: the vehicle moved across the lane, to the left of its
  // direction of travel.
  // `threads`: how many look for its breakpoints.
  LaneTrack(const DeckPlan& deck, const Vehicle& vehicle, const Lane& lane, double offset,
            const Sharing& sharing, int32_t threads = 1);

  std::vector<double> breakpoints(double from, double to) const override;
  std::unique_ptr<Memo> memo() const override;
  using MovingForces::forces;
  void forces(double s, double inside, std::vector<BarForce8>& out, Memo* memo) const override;
  // An eighth of a typical bar.
  double longest_piece() const override { return resolution_; }
  // Every load point of the piece shared by a rule polynomial in its place
  // (DeckPlan::polynomial): a wheel's responses are then of degree four at
  // most (a fraction linear in s times a cubic), a uniform load's five.
  bool polynomial(double inside) const override;

  // How every wheel is shared at s, and which stretches of the axis each
  // uniform load covers: equal between two positions when their forces
  // are the same functions of s.
  struct Signature {
    std::vector<PointRule> rules;
    std::vector<int32_t> stretches;  // each uniform load: its first and last piece of the lane
    bool operator==(const Signature& o) const {
      return rules == o.rules && stretches == o.stretches;
    }
    bool operator!=(const Signature& o) const { return !(*this == o); }
  };
  Signature signature(double s) const;

 private:
  // A stretch of the lane's axis between two bar crossings, along a bar
  // (its ratios at both ends), or across a cell (cut where the sharing of
  // a load on the axis changes: one rule over each stretch) or off the
  // deck.  Under the lever rule across a chord of constant length the two
  // bars' ratios and fractions are linear in the distance d along the
  // axis: r + dr (d - middle), f + df (d - middle).
  struct AxisPiece {
    double d0 = 0.0, d1 = 0.0;  // distances along the lane
    int32_t bar = 0;            // 0: not along a bar
    double r0 = 0.0, r1 = 0.0;
    PointRule rule;       // across a cell
    bool linear = false;  // the lever rule with linear parts
    struct Side {
      int32_t bar = 0;
      double r = 0.0, dr = 0.0, f = 0.0, df = 0.0;
    };
    Side side[2];
    double middle() const { return 0.5 * (d0 + d1); }
  };
  // The cell stretches of [d0, d1] under one rule each.
  void cut_cell_piece(const AxisPiece& piece);
  // A uniform load q over [c0, c1] of a cell stretch, on the bars.
  void cell_forces(const AxisPiece& piece, double q, Dual c0, Dual c1,
                   std::vector<BarForce8>& out) const;
  // The part on one bar of the lever rule over [c0, c1] of the axis: the
  // bar's ratios r0, r1 and fractions f0, f1 at its ends, dr the ratio's
  // rate along the axis.
  void lever_part(int32_t bar, double dr, Dual r0, Dual r1, Dual f0, Dual f1, double q, Dual c0,
                  Dual c1, std::vector<BarForce8>& out) const;
  struct Uniform {
    double load = 0.0, from = 0.0, to = 0.0;
  };
  PlanPoint point(double along, double across) const;
  // The pieces of the lane's axis that the uniform load covers at s.
  std::pair<int32_t, int32_t> covered(const Uniform& u, double s) const;
  struct SignatureMemo;

  const DeckPlan& deck_;
  const Lane& lane_;
  std::vector<Wheel> wheels_;
  std::vector<Uniform> uniforms_;
  double offset_;
  Sharing sharing_;
  std::vector<AxisPiece> axis_;
  double resolution_ = 1.0;
  int32_t threads_ = 1;
};

}  // namespace grelha
