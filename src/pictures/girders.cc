// Finding the girders of a grid.
#include "pictures/girders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "pictures/plan_frame.h"
#include "run/fatal_error.h"

namespace grelha {
namespace {

// A bar's unit direction in plan.
std::pair<double, double> direction(const GridPlan& plan, int32_t b) {
  // Points from the bar's start to its end. The length divides, so the bar must have passed
  // usable() first.
  const PlanNode& p = plan.node(plan.bar(b).start);
  const PlanNode& q = plan.node(plan.bar(b).end);
  const double l = std::hypot(q.x - p.x, q.y - p.y);
  return {(q.x - p.x) / l, (q.y - p.y) / l};
}

// False for a bar with an undefined end or with both ends at one place, which has no direction; b
// must already be a number of the grid.
bool usable(const GridPlan& plan, int32_t b) {
  const PlanBar& bar = plan.bar(b);
  if (!plan.node(bar.start).defined || !plan.node(bar.end).defined) return false;
  const PlanNode& p = plan.node(bar.start);
  const PlanNode& q = plan.node(bar.end);
  return p.x != q.x || p.y != q.y;
}

// The bars joined end to end into one chain, from the end that comes first
// along (ux, uy); empty when they branch, leave a gap or close a ring.
std::optional<Girder> chain(const GridPlan& plan, const std::vector<int32_t>& bars, double ux,
                            double uy) {
  // The bars that meet at each node, counting only the bars given: an end of the chain has one, an
  // inner node two.
  std::map<int32_t, std::vector<int32_t>> at_node;
  for (int32_t b : bars) {
    at_node[plan.bar(b).start].push_back(b);
    at_node[plan.bar(b).end].push_back(b);
  }
  int32_t first = 0;
  double first_along = 0.0;
  for (const auto& [node, joined] : at_node) {
    // A third bar at a node is a branch. A bar listed twice also ends in a refusal, here or for
    // want of a free end.
    if (joined.size() > 2) return std::nullopt;
    if (joined.size() != 1) continue;
    // The node's place along (ux, uy); of the free ends the one with the lowest place starts the
    // girder.
    const double along = plan.node(node).x * ux + plan.node(node).y * uy;
    if (first == 0 || along < first_along) {
      first = node;
      first_along = along;
    }
  }
  // A ring has two bars at every node and so no free end.
  if (first == 0) return std::nullopt;
  Girder g;
  g.nodes.push_back(first);
  g.distances.push_back(0.0);
  int32_t node = first, previous_bar = 0;
  // Walks from node to node by the bar not just used. Each step adds one bar, one node and one
  // distance, so nodes and distances end up one longer than bars.
  while (g.bars.size() < bars.size()) {
    const std::vector<int32_t>& joined = at_node[node];
    int32_t next = 0;
    for (int32_t b : joined) {
      if (b != previous_bar) next = b;
    }
    if (next == 0) return std::nullopt;  // a gap: the bars are not one chain
    const PlanBar& bar = plan.bar(next);
    // The bar runs against the walk when its end is the node being left. girder_points turns its
    // stations round by this flag.
    const bool reversed = bar.end == node;
    const int32_t other = reversed ? bar.start : bar.end;
    g.bars.push_back(next);
    g.reversed.push_back(reversed);
    const PlanNode& p = plan.node(node);
    const PlanNode& q = plan.node(other);
    g.distances.push_back(g.distances.back() + std::hypot(q.x - p.x, q.y - p.y));
    g.nodes.push_back(other);
    node = other;
    previous_bar = next;
  }
  return g;
}

bool collinear(const GridPlan& plan, const std::vector<int32_t>& bars, double tolerance) {
  const PlanNode& a = plan.node(plan.bar(bars.front()).start);
  const auto [ux, uy] = direction(plan, bars.front());
  for (int32_t b : bars) {
    for (int32_t n : {plan.bar(b).start, plan.bar(b).end}) {
      const PlanNode& p = plan.node(n);
      // With a unit direction this product is the distance of the node from the line through the
      // first bar. For a line along X, (1, 0), a node 0.02 to the side gives 0.02.
      if (std::fabs((p.x - a.x) * uy - (p.y - a.y) * ux) > tolerance) return false;
    }
  }
  return true;
}

}  // namespace

std::optional<GirderChoice> parse_girders(std::string_view text, std::string& problem) {
  GirderChoice c;
  // An empty named list means the automatic search; any other text that is accepted fills it.
  if (text == "auto") return c;
  const std::string all(text);
  size_t begin = 0;
  // Less or equal, so that the empty piece after a closing '/' is still read and refused: "1-5/"
  // fails, and so does an empty text. The inner loop does the same for a closing comma.
  while (begin <= all.size()) {
    const size_t end = std::min(all.find('/', begin), all.size());
    const std::string line = all.substr(begin, end - begin);
    std::vector<int32_t> bars;
    size_t at = 0;
    while (at <= line.size()) {
      const size_t comma = std::min(line.find(',', at), line.size());
      const std::string item = line.substr(at, comma - at);
      const size_t dash = item.find('-');
      // Digits alone, six at most, so that the value fits a bar number; -1 for the rest. A second
      // dash, as in "1-2-3", leaves "2-3" here and is refused.
      const auto number = [&](const std::string& t) -> long {
        if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos)
          return -1;
        return std::atol(t.c_str());
      };
      // Without a dash dash is npos, substr takes the whole item and both limits are equal: "7" is
      // 7 to 7. "5-2" fails as to < from.
      const long from = number(item.substr(0, dash));
      const long to = dash == std::string::npos ? from : number(item.substr(dash + 1));
      if (from < 1 || to < from) {
        problem = "--girders takes auto or lines of bars such as 1-5/6-10, not '" + all + "'";
        return std::nullopt;
      }
      for (long b = from; b <= to; ++b) bars.push_back(static_cast<int32_t>(b));
      at = comma + 1;
    }
    c.named.push_back(bars);
    begin = end + 1;
  }
  return c;
}

namespace {

// Each named line, in order, or none with the problem.
std::vector<Girder> named_girders(const GridPlan& plan, const GirderChoice& choice,
                                  double tolerance, std::string& problem) {
  std::vector<Girder> girders;
  for (const std::vector<int32_t>& bars : choice.named) {
    for (int32_t b : bars) {
      // The count is tested first, because usable() looks the bar up.
      if (b > plan.bar_count() || !usable(plan, b)) {
        problem = "--girders: the grid has no bar " + std::to_string(b) + " to draw";
        return {};
      }
    }
    std::optional<Girder> g;
    if (collinear(plan, bars, tolerance)) {
      const auto [ux, uy] = direction(plan, bars.front());
      // From the lower end along X (along Y for a line across X).
      const bool flip = std::fabs(ux) >= std::fabs(uy) ? ux < 0.0 : uy < 0.0;
      g = chain(plan, bars, flip ? -ux : ux, flip ? -uy : uy);
    }
    if (!g) {
      problem = "--girders: " + girder_bars_text({bars, {}, {}, {}}) +
                " do not join end to end in one straight line";
      // An empty result with a problem set: the caller tells failure by the problem, not by the
      // list.
      return {};
    }
    girders.push_back(*g);
  }
  return girders;
}

// The bars of `line` split into the groups that touch end to end.
std::vector<std::vector<int32_t>> joined_pieces(const GridPlan& plan, std::vector<int32_t> line) {
  // Bars touch when they share a node number; two nodes at the same place do not join them.
  const auto touch = [&](int32_t a, int32_t b) {
    const PlanBar& x = plan.bar(a);
    const PlanBar& y = plan.bar(b);
    return x.start == y.start || x.start == y.end || x.end == y.start || x.end == y.end;
  };
  std::vector<std::vector<int32_t>> pieces;
  while (!line.empty()) {
    std::vector<int32_t> piece{line.front()};
    line.erase(line.begin());
    for (bool grown = true; grown;) {
      grown = false;
      for (size_t k = 0; k < line.size(); ++k) {
        if (std::none_of(piece.begin(), piece.end(), [&](int32_t p) { return touch(line[k], p); }))
          continue;
        piece.push_back(line[k]);
        line.erase(line.begin() + static_cast<long>(k));
        grown = true;
        break;
      }
    }
    std::sort(piece.begin(), piece.end());
    pieces.push_back(piece);
  }
  return pieces;
}

// Every line of two or more collinear bars joined end to end along the
// longer side, from the lowest across.
std::vector<Girder> girders_along(const GridPlan& plan, bool along_x, double tolerance) {
  std::map<long, std::vector<int32_t>> lines;  // by their place across, in tolerances
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    if (!usable(plan, b)) continue;
    const auto [ux, uy] = direction(plan, b);
    // Keeps the bars parallel to the chosen axis: the component of the unit direction across it
    // must be nearly zero.
    if (std::fabs(along_x ? uy : ux) > 1e-6) continue;
    const PlanNode& p = plan.node(plan.bar(b).start);
    const double across = along_x ? p.y : p.x;
    // The map sorts by this rounded place, which gives the girders their order. With a longer side
    // of 20 the tolerance is 0.00002, and a line at 3 has the key 150000.
    lines[std::lround(across / std::max(tolerance, 1e-300))].push_back(b);
  }
  std::vector<Girder> girders;
  for (const auto& [across, bars] : lines) {
    for (const std::vector<int32_t>& piece : joined_pieces(plan, bars)) {
      if (piece.size() < 2) continue;
      std::optional<Girder> g = chain(plan, piece, along_x ? 1.0 : 0.0, along_x ? 0.0 : 1.0);
      // A piece that branches or closes is passed over without a word, unlike a named line, which
      // sets a problem.
      if (g) girders.push_back(*g);
    }
  }
  return girders;
}

}  // namespace

std::vector<Girder> find_girders(const GridPlan& plan, const GirderChoice& choice,
                                 std::string& problem) {
  const PlanExtent extent = plan_extent(plan);
  // A millionth of the grid's longer side, so that the test does not depend on the unit of length.
  const double tolerance = 1e-6 * extent.longer_side();
  if (!choice.named.empty()) return named_girders(plan, choice, tolerance, problem);
  return girders_along(plan, extent.along_x(), tolerance);
}

std::vector<Girder> chosen_girders(const GridPlan& plan, const GirderChoice& choice) {
  std::string problem;
  std::vector<Girder> girders = find_girders(plan, choice, problem);
  // Tested before the empty list, because a named line that fails returns an empty list too and
  // would get the message meant for auto.
  if (!problem.empty()) throw FatalError(problem);
  if (girders.empty()) {
    throw FatalError(
        "--girders auto: the grid has no line of two or more collinear bars along its longer "
        "side; name the bars of each girder");
  }
  return girders;
}

std::string girder_bars_text(const Girder& girder) {
  // A sorted copy: the girder's own bars must stay in the order of the chain, which nodes,
  // distances and reversed follow.
  std::vector<int32_t> bars = girder.bars;
  std::sort(bars.begin(), bars.end());
  std::string t = bars.size() == 1 ? "BARRA " : "BARRAS ";
  for (size_t k = 0; k < bars.size();) {
    // j runs to the last of a row of consecutive numbers, and the next row starts after it: bars
    // 3, 1, 2, 7 give "BARRAS 1-3, 7".
    size_t j = k;
    while (j + 1 < bars.size() && bars[j + 1] == bars[j] + 1) ++j;
    if (k > 0) t += ", ";
    t += std::to_string(bars[k]);
    if (j > k) t += "-" + std::to_string(bars[j]);
    k = j + 1;
  }
  return t;
}

}  // namespace grelha
