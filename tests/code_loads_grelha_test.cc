// The code traffic loads against grelha's own runs: the loads of a
// governing placement (its wheels and the area loads of its cells, each at
// its lattice point and shared out to the bars as the tool shares them),
// written as CBR records of a load case and run by the real grelha, give
// at the station the value the tool found, to the precision of the data
// file's fields and of grelha's 4-byte reals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "envelope/code_loads.h"
#include "envelope/deck_plan.h"
#include "envelope/envelope_input.h"
#include "influence/analysis_model.h"
#include "influence/stiffness_factor.h"
#include "run_files/case_results.h"
#include "run_files/grid_plan_reading.h"
#include "tests/run_harness.h"
#include "tests/support/cards.h"

namespace grelha::testing {
namespace {

// A load in ten columns with as many decimals as they hold.
std::string load_field(double v) {
  const double size = std::fabs(v);
  const int decimals = size < 10.0 ? 7 : size < 100.0 ? 6 : size < 1000.0 ? 5 : 4;
  char text[32];
  std::snprintf(text, sizeof text, "%10.*f", decimals, v);
  return text;
}

// The governing placements of each model on PONTE.DAT's deck run by
// grelha: at the station, the tool's value.
void expect_grelha_runs_agree(const std::string& carriageway) {
  ScratchDir dir;
  copy_example("PONTE.DAT");
  std::istringstream text("UNITS kN m\n" + carriageway +
                          "\nLOADMODEL TB NBR7188 TB-450\n"
                          "LOADMODEL LM1 EN1991-2 LM1\nLOADMODEL HL93 AASHTO HL-93\n");
  const EnvelopeInput input = read_envelope_input(text, "T.ENV");
  const GridReading grid = read_grid("PONTE.DAT");
  const DeckPlan deck(grid.plan);
  CodeLoads loads = prepare_code_loads(input, deck, grid.plan, Sharing{});
  const AnalysisModel model = read_analysis_model("PONTE.DAT");
  const StiffnessFactor factor = factor_stiffness(model, 2);
  ASSERT_TRUE(factor.reduced);
  std::vector<ResultSet> sets(loads.runs.size());
  for (size_t k = 0; k < loads.runs.size(); ++k) loads.runs[k].set = k;
  const EntryLayout layout{grid.plan.bar_count(), grid.plan.node_count()};
  search_code_loads(model, *factor.reduced, grid.plan, layout, 4, loads, sets);

  // The geometry of the example, then a case of each governing placement.
  const std::string data = read_file("PONTE.DAT");
  std::string t = data.substr(0, data.find("FIMG\n") + 5);
  struct Expected {
    std::string name;
    const GoverningPlacement* g;
  };
  std::vector<Expected> cases;
  for (const CodeLoadRun& run : loads.runs) {
    for (const GoverningPlacement& g : run.governing) {
      const std::string name = "C" + std::to_string(cases.size() + 1);
      cases.push_back({name, &g});
      t += name + "\nCBR\n";
      for (const PointLoad& p : g.loads) {
        for (const BarForce8& f : loads.lattice->forces(p.point)) {
          t += "    " + i5(f.bar) + i5(1) + load_field(p.load * f.p.v) + f10(0.0, 7) +
               f10(f.start.v, 7) + "\n";
        }
      }
      t += "FIMC\n";
    }
  }
  ASSERT_EQ(cases.size(), 6u);  // each model's largest and smallest moment
  write_file("RUN.DAT", t + "FIME\n");
  const RunResult run = run_grelha_args({"RUN.DAT"});
  ASSERT_EQ(run.status, 0) << run.errors;
  double worst = 0.0;  // the largest difference over the value
  for (const Expected& e : cases) {
    const CaseResults r = read_case_results(".", e.name, grid.plan);
    const double grelha = static_cast<double>(
        r.stations[static_cast<size_t>(e.g->bar - 1)].moment[static_cast<size_t>(e.g->station)]);
    EXPECT_NEAR(grelha, e.g->value, 2e-6 * std::fabs(e.g->value) + 2e-3)
        << carriageway << ", " << e.name << ": bar " << e.g->bar << " station " << e.g->station;
    worst = std::max(worst, std::fabs(grelha - e.g->value) / std::fabs(e.g->value));
  }
  std::printf(
      "%s: grelha's runs of the governing placements' loads within %.2g of the tool's values\n",
      carriageway.c_str(), worst);
}

TEST(CodeLoadsAgainstGrelha, TheGoverningPlacementsLoadsRunByGrelhaGiveTheToolsValues) {
  expect_grelha_runs_agree("CARRIAGEWAY FROM 0 TO 5 LANES 1");
  // Narrowing from 5 m to 4 m over the second half of the span: the cells
  // cut at the sloping kerb carry what the tool sums.
  expect_grelha_runs_agree("CARRIAGEWAY POLYGON 0 0 20 0 20 4 10 5 0 5 LANES 1");
}

}  // namespace
}  // namespace grelha::testing
