// Finding the series of the generated commands.
#include "deck/record_series.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace grelha {
namespace {

// Packs numbered items and rows of nodes into few commands, front to back, without reopening a
// choice. For each item still free, find_series walks a series by the distance to each of the next
// few items, keeps the longest and marks its members used, so that no later series takes them.
// node_commands gathers consecutive rows that repeat one another at a constant step, and writes
// such a block as one plane or as lines across its rows; a row left alone is split into evenly
// spaced runs.
constexpr size_t kIncrementsTried = 8;  // the next items whose distance is tried

// The series from item `start` by `increment`: members while each one's
// number, stepping values and equal values continue it.
MemberSeries walk(const std::vector<SeriesItem>& items, const std::vector<bool>& used,
                  const std::unordered_map<long, size_t>& index, size_t start, long increment) {
  MemberSeries s;
  s.first = start;
  s.increment = increment;
  s.members.push_back(start);
  std::vector<long> step;
  for (;;) {
    const SeriesItem& last = items[s.members.back()];
    const auto it = index.find(last.number + increment);
    // The marks are only read here; find_series sets them once the longest walk is chosen, so the
    // walks that lose leave no trace.
    if (it == index.end() || used[it->second]) break;
    const SeriesItem& next = items[it->second];
    if (next.same != last.same || next.stepping.size() != last.stepping.size()) break;
    std::vector<long> d(next.stepping.size());
    for (size_t k = 0; k < d.size(); ++k) d[k] = next.stepping[k] - last.stepping[k];
    // The first pair sets the step and the later ones must repeat it: numbers 1, 3, 5, 7 with
    // stepping values 10, 20, 30, 35 give a series of three, as the last step is 5 and not 10.
    if (s.members.size() == 1) step = d;
    if (d != step) break;
    s.members.push_back(it->second);
  }
  s.count = static_cast<long>(s.members.size());
  return s;
}

bool evenly_spaced(const std::vector<PlanXY>& at, double tolerance) {
  // Each gap is held against the first one, not the one before it, so small differences cannot add
  // up unseen. One or two nodes pass without a test.
  for (size_t k = 2; k < at.size(); ++k) {
    const double dx = at[k].x - at[k - 1].x - (at[1].x - at[0].x);
    const double dy = at[k].y - at[k - 1].y - (at[1].y - at[0].y);
    if (std::hypot(dx, dy) > tolerance) return false;
  }
  return true;
}

// Row b is row a moved by `step` node for node.
bool moved(const NodeRow& a, const NodeRow& b, PlanXY step, double tolerance) {
  if (a.at.size() != b.at.size()) return false;
  for (size_t k = 0; k < a.at.size(); ++k) {
    if (std::hypot(b.at[k].x - a.at[k].x - step.x, b.at[k].y - a.at[k].y - step.y) > tolerance) {
      return false;
    }
  }
  return true;
}

NodeCommand line_of(long first, long increment, size_t count, PlanXY from, PlanXY to) {
  NodeCommand c;
  c.kind = count == 1 ? NodeCommand::Kind::kNode : NodeCommand::Kind::kLine;
  c.first = first;
  c.increment = increment;
  // count must be at least 1, since count - 1 is unsigned and would wrap at 0.
  c.last = first + increment * static_cast<long>(count - 1);
  c.from = from;
  c.to = to;
  return c;
}

// A single row: one NOGL per evenly spaced run, NO for a node alone.
void single_row(const NodeRow& row, double tolerance, std::vector<NodeCommand>& out) {
  size_t k = 0;
  while (k < row.at.size()) {
    size_t end = k + 1;
    if (end < row.at.size()) {
      // Two nodes always make a run, as the first gap sets the step. Nodes at x = 0, 1, 2, 4, 6
      // give the runs 0 to 2 and 4 to 6; the gap between them belongs to neither.
      const PlanXY step{row.at[end].x - row.at[k].x, row.at[end].y - row.at[k].y};
      ++end;
      while (end < row.at.size() &&
             std::hypot(row.at[end].x - row.at[end - 1].x - step.x,
                        row.at[end].y - row.at[end - 1].y - step.y) <= tolerance) {
        ++end;
      }
    }
    out.push_back(
        line_of(row.first + static_cast<long>(k), 1, end - k, row.at[k], row.at[end - 1]));
    k = end;
  }
}

}  // namespace

std::vector<MemberSeries> find_series(const std::vector<SeriesItem>& items) {
  std::unordered_map<long, size_t> index;
  // Items are found by number alone, so the numbers must be distinct; a repeated one would hide
  // the earlier item.
  for (size_t k = 0; k < items.size(); ++k) index[items[k].number] = k;
  std::vector<bool> used(items.size(), false);
  std::vector<MemberSeries> out;
  for (size_t k = 0; k < items.size(); ++k) {
    if (used[k]) continue;
    MemberSeries best;
    best.first = k;
    best.members = {k};
    for (size_t j = k + 1; j < items.size() && j <= k + kIncrementsTried; ++j) {
      if (used[j]) continue;
      MemberSeries s = walk(items, used, index, k, items[j].number - items[k].number);
      // Only a longer series replaces the best, so among equals the distance to the nearest item
      // stays.
      if (s.count > best.count) best = std::move(s);
    }
    for (size_t m : best.members) used[m] = true;
    out.push_back(std::move(best));
  }
  return out;
}

std::vector<NodeCommand> node_commands(const std::vector<NodeRow>& rows, double tolerance) {
  std::vector<NodeCommand> out;
  size_t r = 0;
  while (r < rows.size()) {
    const NodeRow& first = rows[r];
    size_t end = r + 1;
    if (end < rows.size()) {
      // Both rows need a first node here. If the second row differs in size or shape, moved fails
      // at once and the first row stays alone.
      const PlanXY step{rows[end].at[0].x - first.at[0].x, rows[end].at[0].y - first.at[0].y};
      while (end < rows.size() && moved(rows[end - 1], rows[end], step, tolerance)) ++end;
    }
    const size_t count = end - r, size = first.at.size();
    const NodeRow& last = rows[end - 1];
    // moved compares positions, not numbers, so the rows of a block must be numbered at a constant
    // distance, which is read from the first two.
    const long row_increment = count > 1 ? rows[r + 1].first - first.first : 0;
    if (count == 1) {
      single_row(first, tolerance, out);
    } else if (size >= 2 && evenly_spaced(first.at, tolerance)) {
      // Three rows of five nodes starting at 1, 11 and 21 give first 1, last 5, row_increment 10,
      // last_row_first 21 and last_node 25.
      NodeCommand c;
      c.kind = NodeCommand::Kind::kPlane;
      c.first = first.first;
      c.last = first.first + static_cast<long>(size) - 1;
      c.increment = 1;
      c.from = first.at.front();
      c.to = first.at.back();
      c.last_row_first = last.first;
      c.row_increment = row_increment;
      c.last_node = last.first + static_cast<long>(size) - 1;
      c.last_from = last.at.front();
      c.last_to = last.at.back();
      out.push_back(c);
    } else {
      // Nodes uneven along the row are still even from row to row, so each position gets its own
      // line: rows of three from 1, 11 and 21 give 1 to 21, 2 to 22 and 3 to 23, by 10.
      for (size_t k = 0; k < size; ++k) {
        out.push_back(line_of(first.first + static_cast<long>(k), row_increment, count, first.at[k],
                              last.at[k]));
      }
    }
    r = end;
  }
  return out;
}

}  // namespace grelha
