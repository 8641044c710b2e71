// The cost of the influence engine's steps on a data file, to size the
// search of moving loads: the band's assembly and reduction, the unit
// responses of the equations of a strip of the deck (the nodes with X in
// [x0, x1]), every response at a position of a 6-wheel vehicle in that
// strip, and one station quantity alone at such a position.
//
//   grelha_influence_cost DATA [x0 x1 [threads]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "influence/analysis_model.h"
#include "influence/response_engine.h"
#include "influence/stiffness_factor.h"
#include "influence/unit_solutions.h"
#include "run_files/grid_plan_reading.h"

namespace {

// Times one stage after another, each on the result of the one before: the model is read, its band
// factored, unit responses solved for the equations of the nodes chosen by X, and a ResponseEngine
// built on them is evaluated for randomly placed wheels. The variable t is reset before each timed
// stage, so every printed figure stands for its own stage. Wheels go only on bars the engine
// reports as covered.
double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace grelha;
  if (argc < 2) {
    std::fprintf(stderr, "usage: grelha_influence_cost DATA [x0 x1 [threads]]\n");
    return 2;
  }
  // Both limits or neither: with DATA and x0 alone argc is 3, and the range stays at -1e30 to
  // 1e30, which takes in the whole deck.
  const double x0 = argc > 3 ? std::atof(argv[2]) : -1e30;
  const double x1 = argc > 3 ? std::atof(argv[3]) : 1e30;
  const int32_t threads =
      argc > 4 ? std::atoi(argv[4]) : static_cast<int32_t>(std::thread::hardware_concurrency());
  auto t = std::chrono::steady_clock::now();
  const AnalysisModel model = read_analysis_model(argv[1]);
  const GridPlan plan = read_grid(argv[1]).plan;
  // The size counts 8 bytes a term: 3000 equations with band 100 make 2,400,000 bytes, printed as
  // 2.3 MB.
  std::printf("model: %d nodes, %d bars, %d equations, band %d (%.1f MB); read in %.3f s\n",
              model.node_count(), model.bar_count(), model.equation_count(),
              model.geometry.header.band_width,
              8.0 * model.equation_count() * model.geometry.header.band_width / 1048576.0,
              seconds_since(t));
  t = std::chrono::steady_clock::now();
  const StiffnessFactor factor = factor_stiffness(model, threads);
  if (!factor.reduced) return 1;
  std::printf("assembly and reduction: %.3f s\n", seconds_since(t));

  std::vector<int32_t> equations;
  std::vector<int32_t> strip_bars;
  for (int32_t n = 1; n <= model.node_count(); ++n) {
    const double x = plan.node(n).x;
    if (x < x0 || x > x1) continue;
    for (int d = 1; d <= 3; ++d) {
      // Equation number 0 is left out, so a node adds from none to three equations.
      if (model.equation(n, d) != 0) equations.push_back(model.equation(n, d));
    }
  }
  t = std::chrono::steady_clock::now();
  const UnitSolutions unit(*factor.reduced, equations, threads);
  const double solve = seconds_since(t);
  // The time per equation is thread time, not elapsed time: 1000 equations in 2 s on 4 threads
  // print 8.00 ms each.
  std::printf("unit responses: %zu equations in %.3f s on %d threads (%.2f ms each, %.1f MB)\n",
              equations.size(), solve, threads, 1e3 * solve * threads / double(equations.size()),
              double(unit.bytes()) / 1048576.0);
  const ResponseEngine engine(model, unit);
  for (int32_t b = 1; b <= model.bar_count(); ++b) {
    if (engine.covers_bar(b)) strip_bars.push_back(b);
  }
  // The fixed seed makes repeated runs of one build draw the same wheels.
  std::mt19937 random(1);
  std::uniform_int_distribution<size_t> any(0, strip_bars.size() - 1);
  std::uniform_real_distribution<double> ratio(0.0, 1.0);
  const auto vehicle = [&] {
    std::vector<BarForce8> f;
    for (int w = 0; w < 6; ++w) {
      f.push_back({strip_bars[any(random)], Dual(-75.0), Dual(ratio(random), 0.1), Dual(0.0)});
    }
    return f;
  };
  const int positions = 200;
  std::vector<Dual> out;
  t = std::chrono::steady_clock::now();
  // Drawing the six wheels is timed along with the responses.
  for (int p = 0; p < positions; ++p) engine.all_responses(vehicle(), out);
  const double all = seconds_since(t) / positions;
  std::printf("every response at a position (one thread): %.3f ms, %.1f ns per station quantity\n",
              1e3 * all, 1e9 * all / double(engine.layout().size()));
  const int singles = 200000;
  // The upper bound of this distribution is itself drawn, hence the - 1.
  std::uniform_int_distribution<size_t> any_station(0, engine.layout().station_entries() - 1);
  const std::vector<BarForce8> forces = vehicle();
  double sink = 0.0;
  t = std::chrono::steady_clock::now();
  for (int k = 0; k < singles; ++k) sink += engine.response(any_station(random), forces).v;
  const double one = seconds_since(t) / singles;
  // Printing the sum times zero uses the results, so the timed calls cannot be dropped as dead
  // code, yet the output does not depend on them.
  std::printf("one station quantity alone at a position: %.0f ns (%g)\n", 1e9 * one, sink * 0.0);
  return 0;
}
