// Tests only: small data files of beams and grids written as the program
// reads them, and the engine set up on them with every equation solved.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "influence/analysis_model.h"
#include "influence/response_engine.h"
#include "influence/stiffness_factor.h"
#include "influence/unit_solutions.h"
#include "tests/support/cards.h"
#include "tests/support/scratch_dir.h"

namespace grelha::testing {

// A straight beam along X from 0 to `length` in `bars` bars (nodes 1 to
// bars + 1), E I = 2e7 x 0.0016, G J = 8e6 x 0.0032; `supports` are the
// nodes held in Z (the first also in rotation X, so that the beam cannot
// twist).
inline std::string beam_data(double length, int bars, const std::vector<int>& supports,
                             const std::string& extra_geometry = "") {
  std::string t = "VIGA\nTESTE\nVIGA\nNOGL\n    " + i5(1) + i5(bars + 1) + i5(1) + f10(0.0) +
                  f10(0.0) + f10(length) + f10(0.0) + "\n";
  t += "BARG\n    " + i5(1) + i5(bars) + i5(1) + i5(1) + i5(1) + i5(2) + i5(1) + i5(1) + i5(0) +
       "\n";
  t += "PROP\n        1    1      0.12    0.0016    0.0032       0.4\n";
  t += "MATL\n        1   2.0E+07   8.0E+06      25.0   1.0E-05\n";
  t += "RES\n";
  for (size_t k = 0; k < supports.size(); ++k) {
    t += "    " + i5(supports[k]) + i5(1) + i5(k == 0 ? 1 : 0) + i5(0) + "\n";
  }
  t += extra_geometry;
  t += "FIMG\nFIME\n";
  return t;
}

// The model of a data text, its factor and every equation's unit response.
struct SolvedModel {
  AnalysisModel model;
  StiffnessFactor factor;
  std::unique_ptr<UnitSolutions> unit;
  std::unique_ptr<ResponseEngine> engine;
};

inline std::unique_ptr<SolvedModel> solve_data(const std::string& text) {
  auto s = std::make_unique<SolvedModel>();
  {
    ScratchDir dir;
    write_file("MODEL.DAT", text);
    s->model = read_analysis_model("MODEL.DAT");
  }
  if (s->model.error_count > 0) return s;
  s->factor = factor_stiffness(s->model, 2);
  if (!s->factor.reduced) return s;
  std::vector<int32_t> all;
  for (int32_t e = 1; e <= s->model.equation_count(); ++e) all.push_back(e);
  s->unit = std::make_unique<UnitSolutions>(*s->factor.reduced, all, 3);
  s->engine = std::make_unique<ResponseEngine>(s->model, *s->unit);
  return s;
}

// A wheel of `load` (downwards) at ratio `ratio` of bar `bar`, moving
// with the parameter at `rate` ratios per unit.
inline BarForce8 wheel(int32_t bar, double ratio, double load, double rate = 0.0) {
  BarForce8 f;
  f.bar = bar;
  f.p = Dual(-load);
  f.start = Dual(ratio, rate);
  f.length = Dual(0.0);
  return f;
}

}  // namespace grelha::testing
