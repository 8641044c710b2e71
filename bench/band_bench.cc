// Benchmarks of the solution of large grillages: the reduction of the
// stiffness band in the literal loop order (the reference), in the
// program's own loops on each instruction set and thread count, and in
// LAPACK's dpbtrf; the substitutions of the three load cases; and the
// layout writer that prints the listing.  The bands are the assembled
// stiffness of data files given on the command line:
//   grelha_bench [--benchmark_... flags] [--threads=1,2,4,8,15] G30X30.DAT ...
// run in a scratch directory (the geometry phase leaves its listing there).
// Which LAPACK runs dpbtrf is the dynamic loader's choice of liblapack.so.3
// (LD_LIBRARY_PATH); its file is reported with the figure.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/dialogue.h"
#include "geometry/geometry_file.h"
#include "geometry/geometry_phase.h"
#include "literal_band_reduction.h"
#include "run/fatal_error.h"
#include "run/layout_writer.h"
#include "solver/band_assembly.h"
#include "solver/band_matrix.h"
#include "solver/band_reference.h"
#include "solver/band_solver.h"
#include "solver/element_stiffness.h"
#include "solver/solver_threads.h"

#ifdef GRELHA_BENCH_LAPACK
extern "C" void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab,
                        int* info, size_t uplo_length);
#endif

namespace grelha {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One data file: its assembled band and what the runs leave for the later
// ones to compare with.
struct Grid {
  std::string file;
  BandMatrix assembled{0, 0};
  BandTerms literal_factor;  // column after column
  BandMatrix fast_factor{0, 0};
  std::vector<std::vector<float>> literal_solution;

  int32_t n() const { return assembled.equation_count(); }
  int32_t w() const { return assembled.band_width(); }
  double band_bytes() const {
    return static_cast<double>(band_term_count(n(), w())) * sizeof(double);
  }
  // Repetitions of each measurement, of which the fastest is reported:
  // more for the small bands, at least two for the large ones.
  int repetitions() const {
    const double work = static_cast<double>(n()) * w() * w();
    return work < 5.0e8 ? 5 : work < 5.0e9 ? 3 : 2;
  }
};

// The geometry phase of the program on the data file (reports off, the
// listing to a file), then the assembly exactly as the solution phase does
// it.
BandMatrix assembled_band(const std::string& data_file) {
  std::istringstream answers(data_file + "\n\nN\nN\n");
  RunIo io(answers);
  io.open_work_files();
  const RunSettings settings = ask_run_settings(io);
  if (geometry_phase(io, GeometryInput{settings}).stops_run()) {
    fatal(6, data_file, 0, "the geometry has errors");
  }
  io.geometry_file.rewind();
  BandMatrix band = assemble_band(io.geometry_file);
  io.listing.close();
  io.delete_work_files();
  return band;
}

// The band column after column, in memory allocated as the program's own
// band is, so that both layouts are measured on equal terms.
BandTerms column_copy(const BandMatrix& band) {
  const int32_t n = band.equation_count();
  const int32_t w = band.band_width();
  BandTerms columns(static_cast<size_t>(band_term_count(n, w)));
  for (int32_t r = 1; r <= n; ++r) {
    for (int32_t c = r; c <= n && c - r < w; ++c) {
      columns[column_band_position(r, c, n)] = band.at(r, c);
    }
  }
  return columns;
}

// 1 when every term of the factor has the bits of the literal factor.
double same_bits(const BandTerms& literal, const BandMatrix& factor) {
  if (literal.empty()) return 0.0;
  const int32_t n = factor.equation_count();
  const int32_t w = factor.band_width();
  for (int32_t r = 1; r <= n; ++r) {
    for (int32_t c = r; c <= n && c - r < w; ++c) {
      const double a = literal[column_band_position(r, c, n)];
      const double b = factor.at(r, c);
      if (std::memcmp(&a, &b, sizeof a) != 0) return 0.0;
    }
  }
  return 1.0;
}

void set_size_counters(benchmark::State& state, const Grid& g) {
  state.counters["equations"] = g.n();
  state.counters["band_width"] = g.w();
  state.counters["band_bytes"] = g.band_bytes();
}

void reduce_literal_columns(benchmark::State& state, Grid* g) {
  for (auto _ : state) {
    BandTerms work = column_copy(g->assembled);
    const Clock::time_point start = Clock::now();
    literal_reduce_columns(work.data(), g->n(), g->w());
    state.SetIterationTime(seconds_since(start));
    g->literal_factor = std::move(work);
  }
  set_size_counters(state, *g);
}

void reduce_literal_rows(benchmark::State& state, Grid* g) {
  double identical = 1.0;
  for (auto _ : state) {
    BandMatrix work = g->assembled;
    const Clock::time_point start = Clock::now();
    reference_reduce_band(work);
    state.SetIterationTime(seconds_since(start));
    identical = std::min(identical, same_bits(g->literal_factor, work));
  }
  set_size_counters(state, *g);
  state.counters["identical"] = identical;
}

void reduce_fast(benchmark::State& state, Grid* g, BandKernel kernel, int32_t threads) {
  double identical = 1.0;
  for (auto _ : state) {
    BandMatrix work = g->assembled;
    const Clock::time_point start = Clock::now();
    reduce_band_rows(work.data(), work.equation_count(), work.band_width(), threads, kernel);
    state.SetIterationTime(seconds_since(start));
    identical = std::min(identical, same_bits(g->literal_factor, work));
    g->fast_factor = std::move(work);
  }
  set_size_counters(state, *g);
  state.counters["identical"] = identical;
  state.counters["threads"] = threads;
  state.SetLabel(band_kernel_name(kernel));
}

#ifdef GRELHA_BENCH_LAPACK
// LAPACK's upper band storage: A(i, j) at AB(kd + 1 + i - j, j), ldab = w.
BandTerms lapack_band(const BandMatrix& band) {
  const int32_t n = band.equation_count();
  const int32_t w = band.band_width();
  BandTerms ab(static_cast<size_t>(band_term_count(n, w)));
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = std::max(1, j - w + 1); i <= j; ++i) {
      ab[static_cast<size_t>(w - 1 + i - j) + static_cast<size_t>(j - 1) * w] = band.at(i, j);
    }
  }
  return ab;
}

void reduce_dpbtrf(benchmark::State& state, Grid* g) {
  int info = 0;
  for (auto _ : state) {
    BandTerms ab = lapack_band(g->assembled);
    const int n = g->n();
    const int kd = g->w() - 1;
    const int ldab = g->w();
    const Clock::time_point start = Clock::now();
    dpbtrf_("U", &n, &kd, ab.data(), &ldab, &info, 1);
    state.SetIterationTime(seconds_since(start));
  }
  set_size_counters(state, *g);
  state.counters["info"] = info;
  // The library file, and for OpenBLAS the kernel it chose for this
  // processor (or was told to take by OPENBLAS_CORETYPE).
  std::string label;
  Dl_info where;
  if (dladdr(reinterpret_cast<void*>(&dpbtrf_), &where) != 0 && where.dli_fname != nullptr) {
    label = where.dli_fname;
  }
  using CoreName = const char* (*)();
  if (void* f = dlsym(RTLD_DEFAULT, "openblas_get_corename")) {
    CoreName core_name;
    std::memcpy(&core_name, &f, sizeof core_name);
    label += std::string(" (OpenBLAS kernel ") + core_name() + ")";
  }
  state.SetLabel(label);
}
#endif

// Loads of a uniform deck, three cases as the benchmark grids have: a
// force on every equation, alternating sign on the rotations, in three
// proportions.
std::vector<std::vector<float>> deck_loads(int32_t n) {
  std::vector<std::vector<float>> cases(3, std::vector<float>(static_cast<size_t>(n)));
  for (size_t c = 0; c < cases.size(); ++c) {
    for (size_t e = 0; e < cases[c].size(); ++e) {
      const float f = e % 3 == 0 ? -10.0f : (e % 2 == 0 ? 0.5f : -0.5f);
      cases[c][e] = f * static_cast<float>(c + 1);
    }
  }
  return cases;
}

// The three cases one after another in the literal loops.
void solve_literal(benchmark::State& state, Grid* g) {
  for (auto _ : state) {
    std::vector<std::vector<float>> x = deck_loads(g->n());
    const Clock::time_point start = Clock::now();
    for (std::vector<float>& c : x) {
      reference_forward_substitution(g->fast_factor, c);
      reference_backward_substitution(g->fast_factor, c);
    }
    state.SetIterationTime(seconds_since(start));
    g->literal_solution = std::move(x);
  }
  set_size_counters(state, *g);
}

// The three cases side by side, as the solution phase runs them.
void solve_fast(benchmark::State& state, Grid* g) {
  double identical = 1.0;
  for (auto _ : state) {
    std::vector<std::vector<float>> x = deck_loads(g->n());
    const Clock::time_point start = Clock::now();
    solve_cases(g->fast_factor, x);
    state.SetIterationTime(seconds_since(start));
    if (x.size() != g->literal_solution.size()) identical = 0.0;
    for (size_t c = 0; c < x.size() && identical == 1.0; ++c) {
      const size_t bytes = x[c].size() * sizeof(float);
      if (std::memcmp(x[c].data(), g->literal_solution[c].data(), bytes) != 0) {
        identical = 0.0;
      }
    }
  }
  set_size_counters(state, *g);
  state.counters["identical"] = identical;
  state.SetLabel(band_kernel_name(band_kernel()));
}

// The layout writer on the two commonest lines of the results: the nodal
// displacements (one record) and the bar end forces (three records).
void write_listing_lines(benchmark::State& state, bool end_forces) {
  OutputUnit unit(kListingFileUnit, "listing");
  unit.open_file("bench_listing.tmp");
  int64_t lines = 0;
  int n = 0;
  for (auto _ : state) {
    ++n;
    const float v = static_cast<float>(n % 977) * 0.001234567f - 0.5f;
    if (end_forces) {
      write_layout(
          &unit,
          "(5X,I4,9X,I4,7X,F11.3,10X,F11.3,8X,F11.3,/,18X,I4,7X,F11.3,10X,F11.3,"
          "8X,F11.3,/)",
          {n % 10000, n % 9999, v * 100.0f, -v * 3.0f, v, n % 9998, v * 7.0f, v * 11.0f, -v});
      lines += 3;
    } else {
      write_layout(&unit, "(4X,I4,11X,F11.7,14X,F11.7,14X,F11.7)",
                   {n % 10000, v * 0.01f, -v * 0.001f, v * 0.002f});
      lines += 1;
    }
  }
  unit.close();
  std::remove("bench_listing.tmp");
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void register_grid(Grid* g, const std::vector<int32_t>& thread_counts) {
  const std::string& f = g->file;
  const int repetitions = g->repetitions();
  auto add = [&](const std::string& name, auto fn) {
    benchmark::RegisterBenchmark(name.c_str(), fn)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->ComputeStatistics("min", fastest)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
  };
  add("reduce/literal_columns/" + f, [g](benchmark::State& s) { reduce_literal_columns(s, g); });
  add("reduce/literal_rows/" + f, [g](benchmark::State& s) { reduce_literal_rows(s, g); });
  // Every instruction set on one thread, then the widest on each count.
  for (BandKernel kernel : supported_band_kernels()) {
    add("reduce/" + std::string(band_kernel_name(kernel)) + "-t1/" + f,
        [g, kernel](benchmark::State& s) { reduce_fast(s, g, kernel, 1); });
  }
  for (int32_t t : thread_counts) {
    if (t == 1) continue;
    const std::string widest = band_kernel_name(band_kernel());
    add("reduce/" + widest + "-t" + std::to_string(t) + "/" + f,
        [g, t](benchmark::State& s) { reduce_fast(s, g, band_kernel(), t); });
  }
#ifdef GRELHA_BENCH_LAPACK
  add("reduce/dpbtrf/" + f, [g](benchmark::State& s) { reduce_dpbtrf(s, g); });
#endif
  add("solve/literal/" + f, [g](benchmark::State& s) { solve_literal(s, g); });
  add("solve/fast/" + f, [g](benchmark::State& s) { solve_fast(s, g); });
}

// --threads=1,2,4 (default 1, 2, 4, 8 and the CPUs of the process).
std::vector<int32_t> thread_counts(int& argc, char** argv) {
  std::vector<int32_t> counts = {1, 2, 4, 8, available_cpus()};
  int out = 1;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg.rfind("--threads=", 0) != 0) {
      argv[out++] = argv[a];
      continue;
    }
    counts.clear();
    std::stringstream list(arg.substr(10));
    for (std::string item; std::getline(list, item, ',');) counts.push_back(std::stoi(item));
  }
  argc = out;
  std::sort(counts.begin(), counts.end());
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  return counts;
}

}  // namespace
}  // namespace grelha

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<int32_t> threads = grelha::thread_counts(argc, argv);
  std::vector<std::unique_ptr<grelha::Grid>> grids;
  try {
    for (int a = 1; a < argc; ++a) {
      auto g = std::make_unique<grelha::Grid>();
      g->file = argv[a];
      g->assembled = grelha::assembled_band(g->file);
      grids.push_back(std::move(g));
    }
  } catch (const grelha::FatalError& e) {
    std::fprintf(stderr, "grelha_bench: %s\n", e.what());
    return 2;
  }
  for (auto& g : grids) grelha::register_grid(g.get(), threads);
  benchmark::RegisterBenchmark("listing/displacement_lines", grelha::write_listing_lines, false);
  benchmark::RegisterBenchmark("listing/end_force_lines", grelha::write_listing_lines, true);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
