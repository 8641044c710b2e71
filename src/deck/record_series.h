// The program's generated commands for what a mesh repeats: members whose
// numbers step by a constant (BARG, RESG, ROTG, ACEG, CBRG) and nodes in
// evenly spaced rows (NOGL) and rows of rows (NOGP).  Each finder covers
// every item once and leaves the single ones single.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deck/deck_input.h"

namespace grelha {

// A member of a series: its number, the values that must step by one
// constant along a series (a bar's end nodes), and those that must be the
// same (a property set, a load), as the record writes them.
struct SeriesItem {
  long number = 0;
  std::vector<long> stepping;
  std::string same;
};

struct MemberSeries {
  size_t first = 0;             // index of the first item
  long count = 1;               // members
  long increment = 1;           // in their numbers
  std::vector<size_t> members;  // indices, in order
};

// Items in ascending number order, each taken into the longest series that
// starts at it among the increments to its next few items; greedy from the
// first item on.
std::vector<MemberSeries> find_series(const std::vector<SeriesItem>& items);

// Nodes numbered in rows of consecutive numbers (the transverse lines, or
// the lines along the deck); a block is a run of rows alike, each the one
// before moved by the same step.
struct NodeRow {
  long first = 1;  // the number of its first node
  std::vector<PlanXY> at;
};

struct NodeCommand {
  enum class Kind { kNode, kLine, kPlane };  // NO, NOGL, NOGP
  Kind kind = Kind::kNode;
  long first = 0, last = 0, increment = 1;
  PlanXY from, to;  // the first and the last node
  // NOGP: the last row's first node, the increment from row to row, the
  // last row's ends.
  long last_row_first = 0, row_increment = 0, last_node = 0;
  PlanXY last_from, last_to;
};

// The fewest NO, NOGL and NOGP commands that give the rows' nodes: a block
// of evenly spaced rows is one NOGP; rows that are not evenly spaced in
// themselves are one NOGL per column; a single row one NOGL per evenly
// spaced run.  Positions within `tolerance` count as equal.
std::vector<NodeCommand> node_commands(const std::vector<NodeRow>& rows, double tolerance);

}  // namespace grelha
