// Building the grillage: the lines across and along, the nodes where they
// meet inside the deck, the numbering, the bars and the cells.
//
// Positions along the deck are measured on its centre line y = width / 2
// from the first support line; support line i crosses the deck at
// x = X_i + (y - width / 2) tan(skew).  An oblique mesh has a transverse
// line through every position, parallel to the supports, and a node on
// every longitudinal line.  An orthogonal one has square lines through the
// positions clear of the skew ends (the band of a support line, widened by
// half a bay), and in each skew end a square line through every node of the
// support line, cut where it leaves the deck; the support line itself is a
// line of bars joining its nodes.  Neither mesh lets a bar cross another.
#include "deck/deck_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

#include "run/check.h"

namespace grelha {
namespace {

constexpr int32_t kMostNumbers = 99999;  // five columns in the data file
constexpr double kPi = 3.14159265358979323846;

[[noreturn]] void fail_at(const DeckInput& deck, long line, const std::string& problem) {
  input_error(deck.file_name, line, problem);
}

std::vector<MeshLine> mesh_lines(const DeckInput& deck) {
  const double tolerance = 1e-9 * deck.width;
  const MeshLine::Kind edge =
      deck.edges == Edges::kMembers ? MeshLine::Kind::kEdge : MeshLine::Kind::kOpen;
  std::vector<MeshLine> lines;
  if (deck.girders.front() > tolerance) lines.push_back({0.0, edge, 0});
  for (size_t k = 0; k < deck.girders.size(); ++k) {
    lines.push_back({deck.girders[k], MeshLine::Kind::kGirder, static_cast<int>(k + 1)});
  }
  if (deck.girders.back() < deck.width - tolerance) lines.push_back({deck.width, edge, 0});
  return lines;
}

MeshKind mesh_kind(const DeckInput& deck) {
  const double skew = std::fabs(deck.skew);
  if (deck.mesh == MeshKind::kOblique && skew > deck.oblique_limit) {
    fail_at(deck, deck.mesh_line,
            "MESH: an oblique mesh is refused beyond " + number_text(deck.oblique_limit) +
                " degrees of skew (SKEW on line " + std::to_string(deck.skew_line) + " gives " +
                number_text(deck.skew) +
                "): its cells grow too distorted; use MESH ORTHOGONAL, or raise the limit with "
                "MESH OBLIQUE LIMIT");
  }
  if (deck.skew == 0.0) return MeshKind::kOblique;  // both meshes are the square one
  if (deck.mesh) return *deck.mesh;
  return skew <= deck.oblique_limit ? MeshKind::kOblique : MeshKind::kOrthogonal;
}

// A place of a transverse line along the centre line.
struct Position {
  double at = 0.0;
  int support = -1;
  bool diaphragm = false;
  double bay = 0.0;  // the shorter of the bays beside it
};

[[noreturn]] void too_many_lines(const DeckInput& deck) {
  fail_at(deck, deck.transverse_line,
          "TRANSVERSE: more than 99999 transverse lines, more than the data file can number");
}

void add_bays(std::vector<Position>& out, double from, double to, int bays) {
  const double bay = (to - from) / bays;
  for (int k = 0; k <= bays; ++k) {
    const double at = k == bays ? to : from + k * bay;
    if (k == 0 && !out.empty()) {
      out.back().bay = std::min(out.back().bay, bay);
      continue;
    }
    out.push_back({at, -1, false, bay});
  }
}

// Named diaphragms, checked against the deck and its supports: a
// millionth of the deck's size from them and from each other at least.
std::vector<double> diaphragm_positions(const DeckInput& deck,
                                        const std::vector<double>& supports) {
  const double shortest = 1e-6 * (supports.back() + deck.width);
  std::vector<double> at = deck.diaphragms;
  std::sort(at.begin(), at.end());
  for (size_t k = 0; k < at.size(); ++k) {
    const double x = at[k];
    if (x < -shortest || x > supports.back() + shortest) {
      fail_at(deck, deck.diaphragms_line,
              "DIAPHRAGMS: " + number_text(x) + " lies outside the deck (between 0 and " +
                  number_text(supports.back()) + " along its centre line)");
    }
    for (double s : supports) {
      if (std::fabs(x - s) < shortest) {
        fail_at(deck, deck.diaphragms_line,
                "DIAPHRAGMS: " + number_text(x) +
                    " is a support line, which has its diaphragm already");
      }
    }
    if (k > 0 && x - at[k - 1] < shortest) {
      fail_at(deck, deck.diaphragms_line, "DIAPHRAGMS: " + number_text(x) + " is named twice");
    }
  }
  return at;
}

std::vector<Position> positions(const DeckInput& deck, const std::vector<double>& supports) {
  const double tolerance = 1e-9 * (supports.back() + deck.width);
  const std::vector<double> named = diaphragm_positions(deck, supports);
  std::vector<Position> out;
  if (deck.spacing > 0.0) {
    // Each stretch between fixed lines in whole bays nearest the spacing.
    std::vector<double> fixed = supports;
    fixed.insert(fixed.end(), named.begin(), named.end());
    std::sort(fixed.begin(), fixed.end());
    for (size_t k = 0; k + 1 < fixed.size(); ++k) {
      const double bays = std::max(1.0, std::round((fixed[k + 1] - fixed[k]) / deck.spacing));
      if (bays + static_cast<double>(out.size()) > kMostNumbers) too_many_lines(deck);
      add_bays(out, fixed[k], fixed[k + 1], static_cast<int>(bays));
    }
  } else {
    for (size_t i = 0; i + 1 < supports.size(); ++i) {
      const int bays = deck.counts[deck.counts.size() == 1 ? 0 : i];
      if (bays + static_cast<double>(out.size()) > kMostNumbers) too_many_lines(deck);
      add_bays(out, supports[i], supports[i + 1], bays);
    }
  }
  for (size_t i = 0; i < supports.size(); ++i) {
    for (Position& p : out) {
      if (std::fabs(p.at - supports[i]) > tolerance) continue;
      p.support = static_cast<int>(i);
      p.at = supports[i];
    }
  }
  for (double x : named) {
    auto hit = std::find_if(out.begin(), out.end(),
                            [&](const Position& p) { return std::fabs(p.at - x) <= 1e-6 * p.bay; });
    if (hit == out.end()) {
      fail_at(deck, deck.diaphragms_line,
              "DIAPHRAGMS: " + number_text(x) +
                  " lies on no transverse line of TRANSVERSE COUNT (line " +
                  std::to_string(deck.transverse_line) +
                  "); give a count that meets it, or TRANSVERSE SPACING");
    }
    hit->diaphragm = true;
  }
  return out;
}

// What an orthogonal mesh needs of the skew: its skew ends apart, and the
// square lines through a support line's nodes (the lines' gaps times
// tan(skew) apart) no closer than a hundredth of a bay, since bars that
// short beside a bay would take the digits of the band's reduction.
void check_skew_ends(const DeckInput& deck, const DeckMesh& mesh,
                     const std::vector<Position>& places) {
  double gap = mesh.width, bay = mesh.length;
  for (size_t j = 0; j + 1 < mesh.lines.size(); ++j) {
    gap = std::min(gap, mesh.lines[j + 1].y - mesh.lines[j].y);
  }
  for (const Position& p : places) bay = std::min(bay, p.bay);
  const double zone = mesh.width * std::fabs(mesh.tangent);
  for (size_t i = 0; i + 1 < mesh.supports.size(); ++i) {
    const double span = mesh.supports[i + 1] - mesh.supports[i];
    if (!(span > zone + bay / 100.0)) {
      fail_at(deck, deck.skew_line,
              "SKEW: an orthogonal mesh needs every span longer than the width times the tangent "
              "of the skew (" +
                  number_text(zone) + "); span " + std::to_string(i + 1) + " is " +
                  number_text(span));
    }
  }
  if (gap * std::fabs(mesh.tangent) < bay / 100.0) {
    fail_at(deck, deck.mesh_line > 0 ? deck.mesh_line : deck.skew_line,
            "MESH: the square lines through the support lines' nodes of an orthogonal mesh would "
            "stand " +
                number_text(gap * std::fabs(mesh.tangent)) +
                " apart, less than a hundredth of the shortest bay (" + number_text(bay) +
                "): the skew is too small for it; take the oblique mesh");
  }
}

// The transverse lines of the mesh, in order along the deck.
std::vector<MeshStation> stations_of(const DeckInput& deck, const DeckMesh& mesh,
                                     const std::vector<Position>& places) {
  std::vector<MeshStation> out;
  if (mesh.kind == MeshKind::kOblique) {
    for (const Position& p : places) out.push_back({p.at, p.support, -1, p.diaphragm});
    return out;
  }
  check_skew_ends(deck, mesh, places);
  const double half_zone = mesh.width * std::fabs(mesh.tangent) / 2.0;
  const double shortest = 1e-6 * (mesh.length + mesh.width);
  for (const Position& p : places) {
    if (p.support >= 0) continue;
    bool clear = true;
    for (double s : mesh.supports) {
      const double off = std::fabs(p.at - s) - half_zone;
      if (p.diaphragm && off < shortest) {
        fail_at(deck, deck.diaphragms_line,
                "DIAPHRAGMS: " + number_text(p.at) +
                    " lies in the skew end of a support line (from " + number_text(s - half_zone) +
                    " to " + number_text(s + half_zone) +
                    "), where the orthogonal mesh has a line through every bearing");
      }
      if (!p.diaphragm && off < p.bay / 2.0) clear = false;
    }
    if (clear) out.push_back({p.at, -1, -1, p.diaphragm});
  }
  for (size_t i = 0; i < mesh.supports.size(); ++i) {
    for (size_t j = 0; j < mesh.lines.size(); ++j) {
      out.push_back(
          {mesh.support_x(i, mesh.lines[j].y), static_cast<int>(i), static_cast<int>(j), false});
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const MeshStation& a, const MeshStation& b) { return a.at < b.at; });
  return out;
}

// Which nodes exist: grid[station][line] is a node index or -1.
using NodeGrid = std::vector<std::vector<long>>;

NodeGrid node_grid(const DeckMesh& mesh) {
  const size_t lines = mesh.lines.size(), last = mesh.supports.size() - 1;
  const double tolerance = mesh.tolerance();
  const auto within = [&](size_t j, double x) {
    const double y = mesh.lines[j].y;
    return x >= mesh.support_x(0, y) - tolerance && x <= mesh.support_x(last, y) + tolerance;
  };
  NodeGrid grid(mesh.stations.size(), std::vector<long>(lines, -1));
  for (size_t s = 0; s < mesh.stations.size(); ++s) {
    const MeshStation& st = mesh.stations[s];
    for (size_t j = 0; j < lines; ++j) {
      bool exists = true;
      if (mesh.kind == MeshKind::kOrthogonal) {
        exists = within(j, st.at);
        if (exists && !mesh.lines[j].member()) {
          // A free edge has a node where a cantilever reaches it: at a
          // line that meets the member beside it, or at a support's corner.
          const size_t beside = j == 0 ? 1 : j - 1;
          exists = within(beside, st.at) || st.zone_line == static_cast<int>(j);
        }
      }
      if (exists) grid[s][j] = 0;
    }
  }
  return grid;
}

// A bar as the grid sees it, before the nodes are numbered.
struct GridBar {
  size_t s0, j0, s1, j1;
  Group group;
  bool cantilever;
};

Group rung_group(const DeckMesh& mesh, int support, bool diaphragm) {
  if (support == 0 || support == static_cast<int>(mesh.supports.size()) - 1) return Group::kEnd;
  return support > 0 || diaphragm ? Group::kDiaphragm : Group::kSlab;
}

std::vector<GridBar> grid_bars(const DeckMesh& mesh, const NodeGrid& grid) {
  std::vector<GridBar> bars;
  const size_t lines = mesh.lines.size(), stations = mesh.stations.size();
  for (size_t j = 0; j < lines; ++j) {
    if (!mesh.lines[j].member()) continue;
    const Group g = mesh.lines[j].kind == MeshLine::Kind::kGirder ? Group::kGirder : Group::kEdge;
    long previous = -1;
    for (size_t s = 0; s < stations; ++s) {
      if (grid[s][j] < 0) continue;
      if (previous >= 0) bars.push_back({static_cast<size_t>(previous), j, s, j, g, false});
      previous = static_cast<long>(s);
    }
  }
  for (size_t s = 0; s < stations; ++s) {
    const MeshStation& st = mesh.stations[s];
    for (size_t j = 0; j + 1 < lines; ++j) {
      if (grid[s][j] < 0 || grid[s][j + 1] < 0) continue;
      const bool cantilever = !mesh.lines[j].member() || !mesh.lines[j + 1].member();
      const Group g = cantilever || mesh.kind == MeshKind::kOrthogonal
                          ? (st.diaphragm && !cantilever ? Group::kDiaphragm : Group::kSlab)
                          : rung_group(mesh, st.support, st.diaphragm);
      bars.push_back({s, j, s, j + 1, g, cantilever});
    }
  }
  if (mesh.kind == MeshKind::kOrthogonal) {
    // The support lines, from bearing to bearing (and out to the corners).
    std::map<std::pair<int, int>, size_t> zone;
    for (size_t s = 0; s < stations; ++s) {
      if (mesh.stations[s].zone_line >= 0) {
        zone[{mesh.stations[s].support, mesh.stations[s].zone_line}] = s;
      }
    }
    for (size_t i = 0; i < mesh.supports.size(); ++i) {
      for (size_t j = 0; j + 1 < lines; ++j) {
        const size_t a = zone.at({static_cast<int>(i), static_cast<int>(j)});
        const size_t b = zone.at({static_cast<int>(i), static_cast<int>(j + 1)});
        const bool cantilever = !mesh.lines[j].member() || !mesh.lines[j + 1].member();
        bars.push_back({a, j, b, j + 1,
                        cantilever ? Group::kSlab : rung_group(mesh, static_cast<int>(i), false),
                        cantilever});
      }
    }
  }
  return bars;
}

// Numbers the nodes transverse line by transverse line, or line by line
// along the deck when that makes the largest difference of a bar smaller.
void number_nodes(DeckMesh& mesh, NodeGrid& grid, const std::vector<GridBar>& bars) {
  const size_t lines = mesh.lines.size(), stations = mesh.stations.size();
  // The lines from the edge y = 0, or from the other edge where the skew
  // is positive on an orthogonal mesh: then the support lines' bars run
  // back along the numbering and skip no more nodes than a girder's bars.
  const bool from_far_edge = mesh.kind == MeshKind::kOrthogonal && mesh.tangent > 0.0;
  const auto line_at = [&](size_t k) { return from_far_edge ? lines - 1 - k : k; };
  const auto numbering = [&](bool along) {
    NodeGrid n = grid;
    long next = 0;
    for (size_t outer = 0; outer < (along ? lines : stations); ++outer) {
      for (size_t inner = 0; inner < (along ? stations : lines); ++inner) {
        long& slot = along ? n[inner][line_at(outer)] : n[outer][line_at(inner)];
        if (slot >= 0) slot = next++;
      }
    }
    long largest = 0;
    for (const GridBar& b : bars)
      largest = std::max(largest, std::labs(n[b.s1][b.j1] - n[b.s0][b.j0]));
    return std::make_pair(n, largest);
  };
  const auto across = numbering(false), along = numbering(true);
  mesh.numbered_along = along.second < across.second;
  grid = mesh.numbered_along ? along.first : across.first;
  mesh.largest_difference =
      static_cast<int32_t>(mesh.numbered_along ? along.second : across.second);
  std::ptrdiff_t count = 0;
  for (const auto& row : grid) {
    count += std::count_if(row.begin(), row.end(), [](long k) { return k >= 0; });
  }
  mesh.nodes.resize(static_cast<size_t>(count));
  for (size_t s = 0; s < stations; ++s) {
    for (size_t j = 0; j < lines; ++j) {
      if (grid[s][j] < 0) continue;
      MeshNode& node = mesh.nodes[static_cast<size_t>(grid[s][j])];
      const double y = mesh.lines[j].y;
      const double x = mesh.kind == MeshKind::kOblique
                           ? mesh.stations[s].at + (y - mesh.width / 2.0) * mesh.tangent
                           : mesh.stations[s].at;
      node.at = {x, y};
      node.line = j;
      node.station = s;
      const MeshStation& st = mesh.stations[s];
      const bool on_support = mesh.kind == MeshKind::kOblique
                                  ? st.support >= 0
                                  : st.support >= 0 && st.zone_line == static_cast<int>(j);
      if (on_support && mesh.lines[j].kind == MeshLine::Kind::kGirder) node.bearing = st.support;
    }
  }
}

// The nodes of every line in order along it, and each node's place there.
struct LineOrder {
  std::vector<std::vector<size_t>> nodes;
  std::vector<size_t> place;
};

LineOrder line_order(const DeckMesh& mesh) {
  LineOrder order;
  order.nodes.resize(mesh.lines.size());
  order.place.resize(mesh.nodes.size());
  std::vector<size_t> by_station(mesh.nodes.size());
  for (size_t n = 0; n < by_station.size(); ++n) by_station[n] = n;
  std::stable_sort(by_station.begin(), by_station.end(), [&](size_t a, size_t b) {
    return mesh.nodes[a].station < mesh.nodes[b].station;
  });
  for (size_t n : by_station) {
    std::vector<size_t>& line = order.nodes[mesh.nodes[n].line];
    order.place[n] = line.size();
    line.push_back(n);
  }
  return order;
}

// The cells of a strip between two lines: between each two bars across it
// (`rungs`, in order along the deck).
void strip_cells(DeckMesh& mesh, std::vector<std::pair<double, int>> rungs, const LineOrder& order,
                 const std::map<std::pair<size_t, size_t>, int>& bar_of) {
  std::sort(rungs.begin(), rungs.end());
  const auto between = [&](size_t from, size_t to) {
    const std::vector<size_t>& line = order.nodes[mesh.nodes[from].line];
    if (order.place[to] <= order.place[from]) return std::vector<size_t>();
    return std::vector<size_t>(line.begin() + static_cast<long>(order.place[from]) + 1,
                               line.begin() + static_cast<long>(order.place[to]));
  };
  for (size_t k = 0; k + 1 < rungs.size(); ++k) {
    const MeshBar &left = mesh.bars[static_cast<size_t>(rungs[k].second)],
                  &right = mesh.bars[static_cast<size_t>(rungs[k + 1].second)];
    GRELHA_CHECK(order.place[left.start] <= order.place[right.start] &&
                     order.place[left.end] <= order.place[right.end],
                 "two bars across a strip of the deck cross");
    MeshCell cell;
    cell.rungs[0] = rungs[k].second;
    cell.rungs[1] = rungs[k + 1].second;
    std::vector<size_t> corners{left.start};
    for (size_t n : between(left.start, right.start)) corners.push_back(n);
    corners.push_back(right.start);
    corners.push_back(right.end);
    const std::vector<size_t> back = between(left.end, right.end);
    corners.insert(corners.end(), back.rbegin(), back.rend());
    corners.push_back(left.end);
    for (size_t c : corners) {
      if (cell.corners.empty() || cell.corners.back() != c) cell.corners.push_back(c);
    }
    if (cell.corners.back() == cell.corners.front()) cell.corners.pop_back();
    Polygon polygon;
    for (size_t c = 0; c < cell.corners.size(); ++c) {
      const size_t a = cell.corners[c], b = cell.corners[(c + 1) % cell.corners.size()];
      const auto it = bar_of.find({std::min(a, b), std::max(a, b)});
      cell.sides.push_back(it == bar_of.end() ? -1 : it->second);
      polygon.push_back(mesh.nodes[a].at);
    }
    cell.area = area_and_centroid(polygon).area;
    GRELHA_CHECK(cell.corners.size() >= 3 && cell.area > 0.0, "a cell of the deck turned over");
    mesh.cells.push_back(std::move(cell));
  }
}

void make_cells(DeckMesh& mesh, const std::map<std::pair<size_t, size_t>, int>& bar_of) {
  const LineOrder order = line_order(mesh);
  std::vector<std::vector<std::pair<double, int>>> rungs(mesh.lines.size());
  for (size_t b = 0; b < mesh.bars.size(); ++b) {
    const MeshNode &p = mesh.nodes[mesh.bars[b].start], &q = mesh.nodes[mesh.bars[b].end];
    if (q.line == p.line + 1)
      rungs[p.line].emplace_back((p.at.x + q.at.x) / 2.0, static_cast<int>(b));
  }
  for (size_t j = 0; j + 1 < mesh.lines.size(); ++j) strip_cells(mesh, rungs[j], order, bar_of);
}

// The width of deck each bar stands for, square to it: along the deck, half
// the distance to each member beside it and the whole cantilever to a free
// edge; across it, half of each cell beside it over the bar's length.
void strip_widths(DeckMesh& mesh) {
  std::vector<double> line_width(mesh.lines.size(), 0.0);
  for (size_t j = 0; j < mesh.lines.size(); ++j) {
    for (int side : {-1, 1}) {
      const long k = static_cast<long>(j) + side;
      if (k < 0 || k >= static_cast<long>(mesh.lines.size())) continue;
      const MeshLine& other = mesh.lines[static_cast<size_t>(k)];
      const double gap = std::fabs(other.y - mesh.lines[j].y);
      line_width[j] += other.member() ? gap / 2.0 : gap;
    }
  }
  std::vector<double> area(mesh.bars.size(), 0.0);
  for (const MeshCell& c : mesh.cells) {
    for (int r : c.rungs) area[static_cast<size_t>(r)] += c.area / 2.0;
  }
  for (size_t b = 0; b < mesh.bars.size(); ++b) {
    MeshBar& bar = mesh.bars[b];
    const MeshNode &p = mesh.nodes[bar.start], &q = mesh.nodes[bar.end];
    if (runs_along(bar.group)) {
      bar.strip_width = line_width[p.line];
    } else {
      bar.strip_width = area[b] / std::hypot(q.at.x - p.at.x, q.at.y - p.at.y);
    }
    if (!(bar.strip_width > 0.0)) continue;
    // Six significant figures: bars alike share their property set.
    const double scale = std::pow(10.0, 5 - std::floor(std::log10(bar.strip_width)));
    bar.strip_width = std::round(bar.strip_width * scale) / scale;
  }
}

void mark_hinges_and_diagrams(const DeckInput& deck, DeckMesh& mesh) {
  const auto listed = [](const std::vector<Group>& groups, Group g) {
    return std::find(groups.begin(), groups.end(), g) != groups.end();
  };
  int girders = 0;
  for (const MeshLine& l : mesh.lines) girders = std::max(girders, l.girder);
  for (int g : deck.diagram_girders) {
    if (g > girders) {
      fail_at(deck, deck.diagrams_line,
              "DIAGRAMS: girder " + std::to_string(g) + " of a deck of " + std::to_string(girders) +
                  (girders == 1 ? " girder" : " girders"));
    }
  }
  for (MeshBar& bar : mesh.bars) {
    bar.hinged = !bar.cantilever && listed(deck.hinged, bar.group);
    const int girder = mesh.lines[mesh.nodes[bar.start].line].girder;
    bar.diagram = listed(deck.diagram_groups, bar.group) ||
                  (bar.group == Group::kGirder &&
                   std::find(deck.diagram_girders.begin(), deck.diagram_girders.end(), girder) !=
                       deck.diagram_girders.end());
  }
}

}  // namespace

double DeckMesh::support_x(size_t support, double y) const {
  return supports[support] + (y - width / 2.0) * tangent;
}

Polygon DeckMesh::outline() const {
  const size_t last = supports.size() - 1;
  return {{support_x(0, 0.0), 0.0},
          {support_x(last, 0.0), 0.0},
          {support_x(last, width), width},
          {support_x(0, width), width}};
}

DeckMesh build_mesh(const DeckInput& deck) {
  DeckMesh mesh;
  mesh.kind = mesh_kind(deck);
  mesh.width = deck.width;
  mesh.tangent = std::tan(deck.skew * kPi / 180.0);
  mesh.supports.push_back(0.0);
  for (double span : deck.spans) mesh.supports.push_back(mesh.supports.back() + span);
  mesh.length = mesh.supports.back();
  mesh.lines = mesh_lines(deck);
  mesh.stations = stations_of(deck, mesh, positions(deck, mesh.supports));
  const double grid_size =
      static_cast<double>(mesh.stations.size()) * static_cast<double>(mesh.lines.size());
  if (grid_size > 4.0 * kMostNumbers) {
    fail_at(deck, deck.transverse_line,
            "TRANSVERSE: the mesh would have about " + number_text(grid_size) +
                " nodes, more than the 99999 the data file can number; take fewer lines");
  }
  NodeGrid grid = node_grid(mesh);
  const std::vector<GridBar> bars = grid_bars(mesh, grid);
  std::ptrdiff_t nodes = 0;
  for (const auto& row : grid) nodes += std::count(row.begin(), row.end(), 0L);
  if (nodes > kMostNumbers || bars.size() > static_cast<size_t>(kMostNumbers)) {
    fail_at(deck, deck.transverse_line,
            "TRANSVERSE: the mesh would have " + std::to_string(nodes) + " nodes and " +
                std::to_string(bars.size()) +
                " bars, more than the 99999 the data file can number; take fewer lines");
  }
  number_nodes(mesh, grid, bars);
  std::map<std::pair<size_t, size_t>, int> bar_of;
  for (const GridBar& g : bars) {
    MeshBar bar;
    bar.start = static_cast<size_t>(grid[g.s0][g.j0]);
    bar.end = static_cast<size_t>(grid[g.s1][g.j1]);
    bar.group = g.group;
    bar.cantilever = g.cantilever;
    bar_of[{std::min(bar.start, bar.end), std::max(bar.start, bar.end)}] =
        static_cast<int>(mesh.bars.size());
    mesh.bars.push_back(bar);
  }
  make_cells(mesh, bar_of);
  strip_widths(mesh);
  mark_hinges_and_diagrams(deck, mesh);
  return mesh;
}

}  // namespace grelha
