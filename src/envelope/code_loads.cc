// The code traffic loads over every response of the structure.
//
// Inputs: the structure's model and reduced band, the deck plan, the load
// models and the lattice of their carriageway.
// Storage: the unit responses of every equation of the bars the lattice's
// points load (8-byte columns, as the moving loads' search holds them), the
// shared-out unit load of each point, and the influence surfaces of one
// block of bars and nodes at a time (responses x points 8-byte values,
// blocks sized to at most kSurfaceBytes).
// Algorithm: for each block, every point's unit load summed once and the
// block's responses to it evaluated by superposition (on the threads, by
// point); then, on the threads by response, each model's worst placement
// for the largest and the smallest value, its value and the values of the
// response's two companions under the same loads.
// Failure modes: none past the preparation, which refuses what cannot be
// placed.
#include "envelope/code_loads.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "influence/parallel_for.h"
#include "influence/response_engine.h"
#include "influence/unit_solutions.h"
#include "platform/memory.h"
#include "run/fatal_error.h"
#include "run/keyword_lines.h"

namespace grelha {
namespace {

// The influence surfaces held at once.
constexpr size_t kSurfaceBytes = size_t{512} << 20;
constexpr double kPi = 3.14159265358979323846;

bool nbr_model(const LoadModel& m) {
  return m.kind == CodeModelKind::kTb450 || m.kind == CodeModelKind::kTb240;
}

std::string text_of(double v) { return number_text(v); }

// The lanes of a model on a carriageway of width w, refused when it is too
// narrow for the model's lanes or vehicle.
void lay_lanes(const EnvelopeInput& input, CodeLoadRun& run, double w) {
  const LoadModel& m = *run.model;
  const std::string& file = input.file_name;
  const bool shaped = input.traffic.carriageway.shaped();
  const auto refuse = [&](const std::string& what, double needed) {
    input_error(file, m.line,
                "LOADMODEL " + m.name + ": the carriageway (" + (shaped ? "at most " : "") +
                    text_of(w) + " wide) is narrower than " + what + " (" + text_of(needed) + ")");
  };
  switch (m.kind) {
    case CodeModelKind::kTb450:
    case CodeModelKind::kTb240:
      if (w < m[nbr::kWidth]) refuse("the vehicle", m[nbr::kWidth]);
      if (m[nbr::kWidth] < m[nbr::kGauge]) {
        input_error(file, m.line,
                    "LOADMODEL " + m.name +
                        ": the wheels (GAUGE) stand outside the "
                        "vehicle's footprint (WIDTH)");
      }
      run.lanes = {0, 0.0, false};
      break;
    case CodeModelKind::kLm2:
      if (w < m[lm2::kGauge]) refuse("the axle", m[lm2::kGauge]);
      run.lanes = {0, 0.0, false};
      break;
    case CodeModelKind::kLm1: {
      const std::optional<LaneSplit> s = notional_lanes(m, w);
      if (!s) refuse("a notional lane", m[lm1::kLaneWidth]);
      if (s->width < m[lm1::kGauge]) {
        input_error(file, m.line,
                    "LOADMODEL " + m.name +
                        ": the tandem's wheels (GAUGE) do not "
                        "fit in a lane of " +
                        text_of(s->width));
      }
      run.lanes = *s;
      break;
    }
    case CodeModelKind::kHl93: {
      const std::optional<LaneSplit> s = design_lanes(m, w, input.traffic.carriageway.lanes);
      if (!s) refuse("a design lane", m[hl93::kLaneWidth]);
      if (s->width < 2.0 * m[hl93::kEdge] + m[hl93::kGauge] - 1e-9 * w) {
        refuse("the truck's wheels and their distances to the lane's edges",
               2.0 * m[hl93::kEdge] + m[hl93::kGauge]);
      }
      run.lanes = *s;
      break;
    }
  }
  run.remaining = w - run.lanes.count * run.lanes.width;
}

// NBR 7188's CIV, CNF and CIA of the deck (CNF and CIA where they apply).
void nbr_factors(const EnvelopeInput& input, const GridPlan& plan, const CodeLattice& lattice,
                 CodeLoadRun& run) {
  const LoadModel& m = *run.model;
  const std::string& file = input.file_name;
  if (m.given[nbr::kCiv]) {
    run.civ = m[nbr::kCiv];
  } else {
    if (m.given[nbr::kLiv]) {
      run.liv = m[nbr::kLiv];
    } else {
      std::vector<double> supports;
      for (const PlanNode& n : plan.nodes) {
        if (n.defined && n.support[0] != Support::kFree)
          supports.push_back(lattice.s_of({n.x, n.y}));
      }
      const std::optional<double> liv =
          span_from_supports(supports, lattice.last_deck_s() - lattice.first_s());
      if (!liv) {
        input_error(file, m.line,
                    "LOADMODEL " + m.name +
                        ": the supports make no span along the traffic for CIV: give LIV or CIV");
      }
      run.liv = *liv;
      run.liv_computed = true;
    }
    const std::optional<double> civ = impact_coefficient(m, run.liv);
    if (!civ) {
      input_error(file, m.line,
                  "LOADMODEL " + m.name + ": LIV " + text_of(run.liv) +
                      " lies beyond CIV_LONG_SPAN, where the code asks for a study of the "
                      "bridge's dynamics: give CIV");
    }
    run.civ = *civ;
  }
  if (m.given[nbr::kCnf]) {
    run.cnf = m[nbr::kCnf];
  } else {
    const int32_t n = input.traffic.carriageway.lanes;
    if (n == 0) {
      input_error(file, m.line,
                  "LOADMODEL " + m.name +
                      ": CNF needs the deck's traffic lanes: give LANES n on the CARRIAGEWAY "
                      "line, or CNF");
    }
    run.cnf = lane_count_coefficient(m, n);
  }
  run.cia =
      m.given[nbr::kCia] ? m[nbr::kCia] : (m.steel ? m[nbr::kCiaSteel] : m[nbr::kCiaConcrete]);
}

// Where each response stands along the traffic, and whether it is a
// station of a bar across the traffic (no CNF there).
struct ResponsePlace {
  double s = 0.0;
  double along_cos = 1.0;         // of a bar's station: |cos| of its angle to the traffic
  bool interior_support = false;  // a node held in Z away from the deck's ends
};

std::vector<ResponsePlace> response_places(const GridPlan& plan, const CodeLattice& lattice,
                                           const ResponseLayout& layout) {
  std::vector<ResponsePlace> places(layout.size());
  const PlanPoint d = lattice.along();
  const double length = lattice.last_deck_s() - lattice.first_s();
  for (int32_t b = 1; b <= layout.bar_count; ++b) {
    const PlanBar& bar = plan.bar(b);
    const PlanNode &p = plan.node(bar.start), &q = plan.node(bar.end);
    const double lx = q.x - p.x, ly = q.y - p.y, l = std::hypot(lx, ly);
    const double along_cos = l > 0.0 ? std::fabs(lx * d.x + ly * d.y) / l : 1.0;
    for (int f = 0; f < 3; ++f) {
      for (int k = 0; k < kStations; ++k) {
        const double r = station_ratio(k);
        ResponsePlace& rp = places[layout.station(b, static_cast<StationForce>(f), k)];
        rp.s = lattice.s_of({p.x + r * lx, p.y + r * ly});
        rp.along_cos = along_cos;
      }
    }
  }
  for (int32_t n = 1; n <= layout.node_count; ++n) {
    const PlanNode& node = plan.node(n);
    const double s = lattice.s_of({node.x, node.y});
    const bool interior = node.defined && node.support[0] != Support::kFree &&
                          s - lattice.first_s() > 0.1 * length &&
                          lattice.last_deck_s() - s > 0.1 * length;
    for (int d6 = 1; d6 <= 3; ++d6) {
      places[layout.resultant(n, d6)] = {s, 1.0, interior};
      places[layout.displacement(n, d6)] = {s, 1.0, false};
    }
  }
  return places;
}

// The tool's entry of an engine response (the inverse of the tool's
// mapping: stations alike, then each node's resultants and displacements).
size_t entry_of(const ResponseLayout& engine, const EntryLayout& layout, size_t index) {
  const ResponseLayout::Entry e = engine.entry(index);
  switch (e.kind) {
    case ResponseLayout::Entry::Kind::kStation:
      return index;
    case ResponseLayout::Entry::Kind::kResultant:
      return layout.node(e.item, e.which - 1);
    case ResponseLayout::Entry::Kind::kDisplacement:
      return layout.displacement(e.item, e.which - 1);
  }
  return index;
}

// The results of one model, by engine response: the largest values at
// the response's index, the smallest after all the largest.
struct ModelResults {
  std::vector<double> value, with, s, t;
  std::vector<PlacementSummary> summary;
  explicit ModelResults(size_t n) : value(2 * n), with(4 * n), s(2 * n), t(2 * n), summary(2 * n) {}
};

// What a surface says before any placement: the moment under a uniform
// load on the whole carriageway (hogging between the points of
// contraflexure where it is negative) and its rounding noise.
struct SurfaceFacts {
  double uniform = 0.0;
  double noise = 0.0;
};

SurfaceFacts surface_facts(const CodeLattice& lattice, const double* surface) {
  double uniform = 0.0, largest = 0.0;
  for (int32_t k = 0; k < lattice.rows(); ++k) {
    const size_t row = lattice.index(k, 0);
    for (int32_t j = 0; j < lattice.columns(); ++j) {
      const size_t i = row + static_cast<size_t>(j);
      largest = std::max(largest, std::fabs(surface[i]));
      if (j >= lattice.carriageway_columns()) continue;
      uniform += lattice.along_weight(i) * (lattice.below(i) + lattice.above(i)) * surface[i];
    }
  }
  // The superposition's rounding: some 1e-16 of the surface's largest
  // value per operation; 1e-10 of it is noise, never adverse.
  return {uniform, 1e-10 * largest};
}

// The reference point of a placement for its origin text: the first
// vehicle's middle, or the lattice's start when no vehicle adds.
std::pair<double, double> reference_of(const PlacementSummary& p, const CodeLattice& l) {
  if (p.vehicles.empty()) return {l.first_s(), l.column(0).t};
  return {p.vehicles.front().s, p.vehicles.front().t};
}

// The NBR coefficients of a response.
double nbr_factor(const CodeLoadRun& run, const ResponsePlace& place, const CodeLattice& l) {
  const LoadModel& m = *run.model;
  const bool transverse = place.along_cos < std::cos(m[nbr::kTransverseAngle] * kPi / 180.0);
  double factor = run.civ * (transverse ? 1.0 : run.cnf);
  std::vector<double> joints = m.joints;
  if (joints.empty()) joints = {l.first_s(), l.last_deck_s()};
  for (double j : joints) {
    if (std::fabs(place.s - j) <= m[nbr::kCiaDistance]) {
      factor *= run.cia;
      break;
    }
  }
  return factor;
}

// The model's worst placement for one side of a response: the NBR
// coefficients of its place, AASHTO's two trucks where they may stand.
Placement place_side(const CodeLoadRun& run, const CodeLattice& lattice,
                     const SignedSurface& governing, const SurfaceFacts& facts,
                     const ResponseLayout& rl, size_t index, const ResponsePlace& place) {
  const ResponseLayout::Entry entry = rl.entry(index);
  const bool moment = entry.kind == ResponseLayout::Entry::Kind::kStation &&
                      entry.which == static_cast<int>(StationForce::kMoment);
  const bool reaction = entry.kind == ResponseLayout::Entry::Kind::kResultant && entry.which == 1 &&
                        place.interior_support;
  const bool smallest = governing.sign < 0.0;
  const double factor = nbr_model(*run.model) ? nbr_factor(run, place, lattice) : 1.0;
  const bool two = run.model->kind == CodeModelKind::kHl93 &&
                   ((smallest && moment && facts.uniform < 0.0) || (!smallest && reaction));
  return place_model(lattice, run.prepared, governing, factor, two);
}

// The placements of the deck's largest and smallest bending moments, with
// their surfaces evaluated again point by point, for the pictures.
std::vector<GoverningPlacement> governing_placements(const CodeLattice& lattice,
                                                     const ResponseEngine& engine,
                                                     const CodeLoadRun& run, const ModelResults& r,
                                                     const std::vector<ResponsePlace>& places) {
  const ResponseLayout& rl = engine.layout();
  std::vector<GoverningPlacement> out;
  for (int side = 0; side < 2; ++side) {
    size_t best = rl.size();
    for (int32_t b = 1; b <= rl.bar_count; ++b) {
      for (int k = 0; k < kStations; ++k) {
        const size_t index = rl.station(b, StationForce::kMoment, k);
        const size_t at = side == 0 ? index : index + rl.size();
        const size_t best_at = side == 0 ? best : best + rl.size();
        if (best == rl.size() ||
            (side == 0 ? r.value[at] > r.value[best_at] : r.value[at] < r.value[best_at])) {
          best = index;
        }
      }
    }
    if (best == rl.size() || r.value[side == 0 ? best : best + rl.size()] == 0.0) continue;
    std::vector<double> surface(lattice.point_count(), 0.0);
    for (size_t i = 0; i < surface.size(); ++i) {
      if (!lattice.forces(i).empty()) surface[i] = engine.response(best, lattice.forces(i)).v;
    }
    const SurfaceFacts facts = surface_facts(lattice, surface.data());
    GoverningPlacement g;
    g.largest = side == 0;
    g.bar = rl.entry(best).item;
    g.station = rl.entry(best).station;
    g.value = r.value[side == 0 ? best : best + rl.size()];
    const SignedSurface governing{surface.data(), side == 0 ? 1.0 : -1.0, facts.noise};
    g.placement = place_side(run, lattice, governing, facts, rl, best, places[best]);
    g.loads = placement_loads(lattice, g.placement, governing);
    out.push_back(std::move(g));
  }
  return out;
}

}  // namespace

CodeLoads prepare_code_loads(const EnvelopeInput& input, const DeckPlan& deck, const GridPlan& plan,
                             const Sharing& sharing) {
  CodeLoads loads;
  const TrafficInput& traffic = input.traffic;
  if (traffic.models.empty()) return loads;
  const Carriageway& c = traffic.carriageway;
  // A shaped carriageway's lanes are those of its widest section on the
  // deck (the README says why).
  const auto [s0, s1] = deck_extent(plan, c.dx, c.dy);
  const double w = c.shaped() ? c.kerbs.widest(s0, s1) : c.to - c.from;
  std::vector<double> lengths;
  for (const LoadModel& m : traffic.models) {
    CodeLoadRun run;
    run.model = &m;
    lay_lanes(input, run, w);
    const std::vector<double> l = lattice_lengths(m, run.lanes);
    lengths.insert(lengths.end(), l.begin(), l.end());
    loads.runs.push_back(run);
  }
  const double step = common_step(c.grid, lengths);
  if (!(step > 0.0)) {
    input_error(input.file_name, c.line,
                "CARRIAGEWAY: no lattice step of GRID / q fits the models' spacings and lane "
                "widths: give a GRID that divides them");
  }
  Sharing along = sharing;
  along.travel = {c.dx, c.dy};
  // The rows beyond the deck where a vehicle partly on it may stand: twice
  // every length of every model is more than the longest reaches.
  double reach = 4.0;
  for (double l : lengths) reach += 2.0 * std::ceil(l / step);
  loads.lattice =
      std::make_unique<CodeLattice>(deck, plan, traffic, along, step,
                                    static_cast<int32_t>(std::min(reach, 1e6)), input.file_name);
  for (CodeLoadRun& run : loads.runs) {
    if (nbr_model(*run.model)) nbr_factors(input, plan, *loads.lattice, run);
    run.prepared = prepare_model(*run.model, run.lanes, step, c.one_way);
    if (!fit_model(*loads.lattice, run.prepared)) {
      input_error(input.file_name, run.model->line,
                  "LOADMODEL " + run.model->name +
                      ": the vehicle fits nowhere within the kerbs (the carriageway is " +
                      text_of(c.kerbs.narrowest(s0, s1)) + " wide at its narrowest)");
    }
  }
  return loads;
}

void search_code_loads(const AnalysisModel& model, const BandMatrix& reduced, const GridPlan& plan,
                       const EntryLayout& layout, int32_t threads, CodeLoads& loads,
                       std::vector<ResultSet>& sets) {
  if (loads.runs.empty()) return;
  const CodeLattice& lattice = *loads.lattice;
  std::vector<int32_t> equations;
  for (int32_t b : lattice.loaded_bars()) {
    for (int32_t e : model.bar_equations(b)) {
      if (e != 0) equations.push_back(e);
    }
  }
  std::sort(equations.begin(), equations.end());
  equations.erase(std::unique(equations.begin(), equations.end()), equations.end());
  // Every point's unit response is held at once: refused where they would
  // not fit in half the machine's memory (a deck far larger than a bridge's).
  const double unit_bytes =
      8.0 * static_cast<double>(equations.size()) * static_cast<double>(model.equation_count());
  const auto memory = static_cast<double>(platform::physical_memory_bytes());
  if (memory > 0.0 && unit_bytes > 0.5 * memory) {
    throw FatalError("memory: the code traffic loads need the unit responses of " +
                     std::to_string(equations.size()) + " equations at once (" +
                     std::to_string(static_cast<long long>(unit_bytes / 1048576.0)) +
                     " MiB); the machine has " +
                     std::to_string(static_cast<long long>(memory / 1048576.0)) + " MiB");
  }
  const UnitSolutions unit(reduced, equations, threads);
  const ResponseEngine engine(model, unit);
  const ResponseLayout& rl = engine.layout();
  const size_t points = lattice.point_count();
  const std::vector<ResponsePlace> places = response_places(plan, lattice, rl);
  std::vector<ModelResults> results(loads.runs.size(), ModelResults(rl.size()));
  const size_t per_point = rl.size() * points * sizeof(double);
  const auto parts =
      static_cast<int32_t>(std::min<size_t>(std::max<size_t>(1, per_point / kSurfaceBytes + 1),
                                            static_cast<size_t>(rl.bar_count + rl.node_count)));
  // One buffer for every block's surfaces, the largest block's size: its
  // pages are taken once.
  const std::vector<ResponseEngine::Range> ranges = engine.split(parts);
  size_t most = 0;
  for (const ResponseEngine::Range& range : ranges) {
    most = std::max(most, range.station_count() + range.node_count());
  }
  std::vector<double> surfaces(most * points);
  for (const ResponseEngine::Range& range : ranges) {
    const size_t stations = range.station_count(), nodes = range.node_count();
    const size_t count = stations + nodes;
    // By runs of kRun points, each response's values of a run written
    // together: the surfaces are laid response after response.
    constexpr size_t kRun = 16;
    parallel_for((points + kRun - 1) / kRun, threads, [&](size_t run) {
      const size_t first = run * kRun, last = std::min(points, first + kRun);
      std::vector<Dual> values(count * (last - first));
      for (size_t i = first; i < last; ++i) {
        const std::vector<BarForce8>& forces = lattice.forces(i);
        if (forces.empty()) continue;  // off the deck: 0
        Dual* v = values.data() + (i - first) * count;
        engine.range_responses(engine.sum_loads(forces), range, v, v + stations);
      }
      for (size_t r = 0; r < count; ++r) {
        for (size_t i = first; i < last; ++i) {
          surfaces[r * points + i] = values[(i - first) * count + r].v;
        }
      }
    });
    const auto index_of = [&](size_t r) {
      return r < stations ? rl.station(range.first_bar, StationForce::kShear, 0) + r
                          : rl.resultant(range.first_node, 1) + (r - stations);
    };
    const auto local_of = [&](size_t index) {
      const size_t first_station = rl.station(range.first_bar, StationForce::kShear, 0);
      return index < rl.station_entries() ? index - first_station
                                          : stations + index - rl.resultant(range.first_node, 1);
    };
    parallel_for(count, threads, [&](size_t r) {
      const size_t index = index_of(r);
      const double* surface = surfaces.data() + r * points;
      const SurfaceFacts facts = surface_facts(lattice, surface);
      const std::array<size_t, 2> companions = rl.companions(index);
      for (size_t m = 0; m < loads.runs.size(); ++m) {
        ModelResults& out = results[m];
        for (int side = 0; side < 2; ++side) {
          const SignedSurface governing{surface, side == 0 ? 1.0 : -1.0, facts.noise};
          const Placement p =
              place_side(loads.runs[m], lattice, governing, facts, rl, index, places[index]);
          // The response and its two companions under the same loads.
          const double* three[3] = {surface, surfaces.data() + local_of(companions[0]) * points,
                                    surfaces.data() + local_of(companions[1]) * points};
          double values[3], load = 0.0;
          placement_values(lattice, p, governing, three, 3, values, &load);
          const double value = std::fabs(values[0]) <= facts.noise * load ? 0.0 : values[0];
          const auto [s, t] = reference_of(p.summary, lattice);
          const size_t at = side == 0 ? index : index + rl.size();
          out.value[at] = value;
          out.with[2 * at] = values[1];
          out.with[2 * at + 1] = values[2];
          out.s[at] = s;
          out.t[at] = t;
          out.summary[at] = p.summary;
        }
      }
    });
  }
  for (size_t m = 0; m < loads.runs.size(); ++m) {
    loads.runs[m].governing =
        governing_placements(lattice, engine, loads.runs[m], results[m], places);
  }
  for (size_t m = 0; m < loads.runs.size(); ++m) {
    CodeLoadRun& run = loads.runs[m];
    const ModelResults& r = results[m];
    ResultSet& s = sets[run.set];
    const size_t size = layout.size();
    s.largest.assign(size, 0.0f);
    s.smallest.assign(size, 0.0f);
    s.largest_with.assign(2 * size, 0.0f);
    s.smallest_with.assign(2 * size, 0.0f);
    s.largest_at.assign(size, 0);
    s.smallest_at.assign(size, 0);
    s.largest_along.assign(size, 0.0);
    s.smallest_along.assign(size, 0.0);
    s.largest_across.assign(size, 0.0);
    s.smallest_across.assign(size, 0.0);
    s.across = true;
    s.code_model = true;
    run.largest.assign(size, {});
    run.smallest.assign(size, {});
    for (size_t index = 0; index < rl.size(); ++index) {
      const size_t k = entry_of(rl, layout, index);
      const size_t low = index + rl.size();
      s.largest[k] = static_cast<float>(r.value[index]);
      s.smallest[k] = static_cast<float>(r.value[low]);
      for (size_t j = 0; j < 2; ++j) {
        s.largest_with[2 * k + j] = static_cast<float>(r.with[2 * index + j]);
        s.smallest_with[2 * k + j] = static_cast<float>(r.with[2 * low + j]);
      }
      s.largest_along[k] = r.s[index];
      s.largest_across[k] = r.t[index];
      s.smallest_along[k] = r.s[low];
      s.smallest_across[k] = r.t[low];
      run.largest[k] = r.summary[index];
      run.smallest[k] = r.summary[low];
    }
  }
}

}  // namespace grelha
