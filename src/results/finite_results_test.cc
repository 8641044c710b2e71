// The check of the results before they are printed, on hand-made work
// files: the cantilever under its tip load, sound except for one overflow
// per case, in each place where the reports' 4-byte reals can overflow
// (the clamp takes 3 and the moment -6).
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "results/finite_results.h"
#include "tests/support/results_test_files.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

using testing::cantilever;
using testing::file_bytes;
using testing::HandCase;
using testing::split_lines;
using testing::tip_load;

constexpr float kHuge = 3.4e38f;
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<std::string> error_lines(const std::string& console) {
  std::vector<std::string> lines;
  for (const std::string& l : split_lines(console)) {
    if (!l.empty()) lines.push_back(l);
  }
  return lines;
}

TEST(FiniteResults, SoundCasesPassAndNothingIsWritten) {
  ScratchDir dir;
  std::istringstream input;
  RunIo io(input);
  io.open_work_files();
  testing::write_hand_inputs(io, cantilever(), {tip_load("A"), tip_load("B")});
  const auto rea = file_bytes("A.REA");
  const auto plo = file_bytes("A.PLO");
  EXPECT_TRUE(results_are_finite(io, 2, 1, ""));
  EXPECT_EQ(io.console.contents(), "");
  EXPECT_EQ(io.listing.contents(), "");
  EXPECT_EQ(file_bytes("A.REA"), rea);
  EXPECT_EQ(file_bytes("A.PLO"), plo);
  // The work files stay fit for the reports, which read them again.
  const ResultsOutcome outcome = results_phase(io, testing::hand_input(cantilever()));
  EXPECT_EQ(outcome.error_count, 0);
  EXPECT_EQ(outcome.case_count, 2);
  EXPECT_NE(io.listing.contents().find("ERRO PERCENTUAL"), std::string::npos);
}

// One case that overflows stops the whole phase before its first report,
// as an unsolvable matrix stops the run: the listing gets nothing, not
// even the closing line, and the side files keep their loading form.
TEST(FiniteResults, ThePhaseReportsNothingWhenACaseOverflows) {
  HandCase huge = tip_load("ENORME");
  huge.displacements = {-kHuge, 0.0f, kHuge};
  ScratchDir dir;
  testing::HandRun run(cantilever(), {tip_load("BOM"), huge});
  EXPECT_EQ(run.outcome.error_count, 1);
  EXPECT_EQ(run.outcome.case_count, 0);
  EXPECT_EQ(run.listing(), "");
  EXPECT_EQ(error_lines(run.console()),
            (std::vector<std::string>{
                "     ***ERRO: ESTOURO NUMERICO NOS RESULTADOS DO CARREGAMENTO   2 (ENORME  ).",
                "              VERIFIQUE A GRANDEZA DAS CARGAS E DAS COORDENADAS***"}));
  EXPECT_EQ(std::filesystem::file_size("BOM.PLO"), kLoadingStationBytes);
}

TEST(FiniteResults, EveryCaseWithAnOverflowIsNamed) {
  // Displacements that fit 4-byte reals but whose forces do not.
  HandCase forces = tip_load("FORCAS");
  forces.displacements = {-kHuge, 0.0f, kHuge};
  // A displacement already infinite.
  HandCase displacement = tip_load("DESLOC");
  displacement.displacements = {-4.0f, kInf, 3.0f};
  // Every resultant finite, but their sum and the loads' sum overflow the
  // equilibrium error.
  HandCase equilibrium = tip_load("EQUILIB");
  equilibrium.transverse_load_sum = kHuge;
  equilibrium.direct_loads = {kHuge, 0, 0, 3.0f, 0, 0};
  // A station value of a bar load that overflowed in the loading phase.
  HandCase stations = tip_load("ESTACAO");
  stations.stations.resize(1);
  stations.stations[0].moment[5] = -kInf;
  // A resultant: the negated nodal load at the clamp plus the shear of a
  // tip load 1E37 times larger, each finite (no equilibrium lines).
  HandCase resultant = tip_load("RESULT");
  resultant.transverse_load_sum = 0.0f;
  resultant.direct_loads = {kHuge, 0, 0, 3.0e37f, 0, 0};
  resultant.displacements = {-4.0e37f, 0.0f, 3.0e37f};

  ScratchDir dir;
  std::istringstream input;
  RunIo io(input);
  io.open_work_files();
  testing::write_hand_inputs(
      io, cantilever(),
      {tip_load("BOM"), forces, displacement, equilibrium, stations, resultant, tip_load("BOM2")});
  EXPECT_FALSE(results_are_finite(io, 2, 1, ""));
  const std::string second = "              VERIFIQUE A GRANDEZA DAS CARGAS E DAS COORDENADAS***";
  EXPECT_EQ(
      error_lines(io.console.contents()),
      (std::vector<std::string>{
          "     ***ERRO: ESTOURO NUMERICO NOS RESULTADOS DO CARREGAMENTO   2 (FORCAS  ).", second,
          "     ***ERRO: ESTOURO NUMERICO NOS RESULTADOS DO CARREGAMENTO   3 (DESLOC  ).", second,
          "     ***ERRO: ESTOURO NUMERICO NOS RESULTADOS DO CARREGAMENTO   4 (EQUILIB ).", second,
          "     ***ERRO: ESTOURO NUMERICO NOS RESULTADOS DO CARREGAMENTO   5 (ESTACAO ).", second,
          "     ***ERRO: ESTOURO NUMERICO NOS RESULTADOS DO CARREGAMENTO   6 (RESULT  ).",
          second}));
  EXPECT_EQ(io.listing.contents(), "");
}

}  // namespace
}  // namespace grelha
