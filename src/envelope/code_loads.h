// The code traffic loads of grelha-envelope's input (LOADMODEL lines) placed
// for the worst effect on every response of the structure: the influence
// surface of each response sampled at the points of the carriageway's
// lattice by the influence engine (the unit responses of the equations the
// lattice reaches, every response of a block of bars and nodes at each
// point), then each model's worst placement on it (code_placement.h), its
// value and its concurrent values, the factors of the code applied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "envelope/code_lattice.h"
#include "envelope/code_placement.h"
#include "envelope/envelope_input.h"
#include "envelope/result_sets.h"
#include "influence/analysis_model.h"
#include "solver/band_matrix.h"

namespace grelha {

// The placement of one of the deck's extreme bending moments, for its
// picture: the station, the value, the placement and its loads.
struct GoverningPlacement {
  bool largest = true;
  int32_t bar = 0;
  int station = 0;
  double value = 0.0;
  Placement placement;
  std::vector<PointLoad> loads;
};

// What a model is on this deck: its lanes and factors, and the placement of
// every extreme (by the tool's entry layout).
struct CodeLoadRun {
  const LoadModel* model = nullptr;
  size_t set = 0;  // its ResultSet
  LaneSplit lanes;
  double remaining = 0.0;                             // the width beside the lanes
  double liv = 0.0, civ = 1.0, cnf = 1.0, cia = 1.0;  // NBR
  bool liv_computed = false;
  PreparedModel prepared;  // in steps of the lattice
  std::vector<PlacementSummary> largest, smallest;
  std::vector<GoverningPlacement> governing;  // of the largest and smallest moments
};

struct CodeLoads {
  std::unique_ptr<CodeLattice> lattice;
  std::vector<CodeLoadRun> runs;
};

// The lanes and factors of every model on the carriageway, the lattice
// laid (the deck's cells told: no crossing bars); fatal (InputError on the
// line concerned) for a carriageway that misses the deck or is narrower
// than a model's vehicle or lane, a deck whose supports give no span for
// CIV, or lengths no lattice step fits.
CodeLoads prepare_code_loads(const EnvelopeInput& input, const DeckPlan& deck, const GridPlan& plan,
                             const Sharing& sharing);

// Every response of every model: the sets (claimed by the caller, of the
// runs' indices) filled as moving loads searched at every position are.
void search_code_loads(const AnalysisModel& model, const BandMatrix& reduced, const GridPlan& plan,
                       const EntryLayout& layout, int32_t threads, CodeLoads& loads,
                       std::vector<ResultSet>& sets);

}  // namespace grelha
