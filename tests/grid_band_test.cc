// The solver on a real band: the 30 x 30 grid of the benchmarks
// (bench/generate_grid.py 30 30) read and assembled by the program's own
// phases, reduced on every instruction set of this processor and on 1 to
// 16 threads, and its three load cases solved side by side, each result
// compared bit for bit with the literal loops.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "driver/dialogue.h"
#include "geometry/geometry_phase.h"
#include "solver/band_assembly.h"
#include "solver/band_reference.h"
#include "solver/band_solver.h"
#include "tests/run_harness.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

// The band assembled from the data file, as the solution phase has it
// before the reduction.
BandMatrix grid_band(const std::string& data_file) {
  ScratchDir dir;
  testing::copy_case(data_file);
  std::istringstream answers(testing::answers(data_file, "", "N"));
  RunIo io(answers);
  io.open_work_files();
  const RunSettings settings = ask_run_settings(io);
  EXPECT_FALSE(geometry_phase(io, GeometryInput{settings}).stops_run());
  io.geometry_file.rewind();
  BandMatrix band = assemble_band(io.geometry_file);
  io.listing.close();
  io.delete_work_files();
  return band;
}

// The first term (counted from 0) whose bits differ, or -1.
int64_t first_difference(const double* a, const double* b, size_t count) {
  for (size_t t = 0; t < count; ++t) {
    if (std::memcmp(a + t, b + t, sizeof(double)) != 0) return static_cast<int64_t>(t);
  }
  return -1;
}

TEST(GridBand, SameBitsAsTheLiteralLoopsOnEveryInstructionSetAndThreadCount) {
  const BandMatrix assembled = grid_band("G30X30.DAT");
  const int32_t n = assembled.equation_count();
  const int32_t w = assembled.band_width();
  ASSERT_EQ(n, 2584);  // 30 x 30 nodes, the edges' Z fixed
  ASSERT_EQ(w, 93);    // 3 (30 + 1)

  BandMatrix literal = assembled;
  reference_reduce_band(literal);
  // Loads of three cases of different shapes.
  std::vector<std::vector<float>> loads(3, std::vector<float>(static_cast<size_t>(n)));
  for (size_t e = 0; e < loads[0].size(); ++e) {
    loads[0][e] = e % 3 == 0 ? -10.0f : 0.0f;
    loads[1][e] = e % 3 == 0 ? -5.0f : (e % 2 == 0 ? 0.25f : -0.75f);
    loads[2][e] = static_cast<float>(e % 7) - 3.0f;
  }
  std::vector<std::vector<float>> expected = loads;
  for (std::vector<float>& x : expected) {
    reference_forward_substitution(literal, x);
    reference_backward_substitution(literal, x);
  }

  for (BandKernel kernel : supported_band_kernels()) {
    for (int32_t threads = 1; threads <= 16; ++threads) {
      SCOPED_TRACE(std::string(band_kernel_name(kernel)) + ", threads " + std::to_string(threads));
      BandMatrix factor = assembled;
      reduce_band_rows(factor.data(), n, w, threads, kernel);
      ASSERT_EQ(first_difference(literal.data(), factor.data(), literal.terms().size()), -1);
    }
    std::vector<std::vector<float>> x = loads;
    std::vector<float*> cases;
    for (std::vector<float>& v : x) cases.push_back(v.data());
    solve_rows(literal.data(), n, w, cases.data(), 3, kernel);
    for (size_t c = 0; c < x.size(); ++c) {
      EXPECT_EQ(std::memcmp(x[c].data(), expected[c].data(), x[c].size() * sizeof(float)), 0)
          << band_kernel_name(kernel) << ", case " << c + 1;
    }
  }
  // The work of the loads on their displacements, x^T K x, is positive for
  // a sound structure: the compared solutions are real ones.
  for (size_t c = 0; c < loads.size(); ++c) {
    double work = 0.0;
    for (size_t e = 0; e < loads[c].size(); ++e) {
      work += static_cast<double>(loads[c][e]) * static_cast<double>(expected[c][e]);
    }
    EXPECT_GT(work, 0.0) << "case " << c + 1;
  }
}

}  // namespace
}  // namespace grelha
