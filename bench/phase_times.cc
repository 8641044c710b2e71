// The four phases of a run timed one by one, in one process, as the run
// driver calls them: where the time of a whole run goes, and how fast the
// phases that print the listing turn it out.
//   grelha_phase_times DATA_FILE [S|N]   (S: consistency reports wanted)
// Prints one line of JSON; run it in a scratch directory.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/dialogue.h"
#include "geometry/geometry_phase.h"
#include "loading/loading_phase.h"
#include "results/results_phase.h"
#include "run/fatal_error.h"
#include "solver/solution_phase.h"

namespace grelha {
namespace {

using Clock = std::chrono::steady_clock;

template <typename Phase>
double timed(Phase phase) {
  const Clock::time_point start = Clock::now();
  phase();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Lines and bytes of the listing file.
void count_listing(const std::string& path, long long& lines, long long& bytes) {
  std::ifstream in(path, std::ios::binary);
  lines = 0;
  bytes = 0;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const std::streamsize got = in.gcount();
    bytes += got;
    for (std::streamsize i = 0; i < got; ++i) lines += buffer[i] == '\n' ? 1 : 0;
  }
}

std::string listing_name(const std::string& data_file) {
  const size_t dot = data_file.find('.');
  return data_file.substr(0, std::min<size_t>(dot, 8)) + ".L";
}

int run(const std::string& data_file, const std::string& reports) {
  std::istringstream answers(data_file + "\n\n" + reports + "\nN\n");
  RunIo io(answers);
  io.open_work_files();
  const RunSettings settings = ask_run_settings(io);
  GeometryOutcome g;
  const double geometry = timed([&] { g = geometry_phase(io, GeometryInput{settings}); });
  if (g.stops_run()) return 1;
  bool stops = false;
  const double loading = timed([&] {
    stops = loading_phase(io, LoadingInput{settings, g.model}).stops_run();
  });
  if (stops) return 1;
  const double solution = timed([&] {
    stops = solution_phase(io, SolutionInput{g.model, 0}).stops_run();
  });
  if (stops) return 1;
  const double results = timed([&] { results_phase(io, ResultsInput{settings, g.model}); });
  const double closing = timed([&] {
    io.delete_work_files();
    io.listing.close();
  });
  long long lines = 0, bytes = 0;
  count_listing(listing_name(data_file), lines, bytes);
  std::printf(
      "{\"geometry_s\": %.6f, \"loading_s\": %.6f, \"solution_s\": %.6f, "
      "\"results_s\": %.6f, \"closing_s\": %.6f, \"listing_lines\": %lld, "
      "\"listing_bytes\": %lld}\n",
      geometry, loading, solution, results, closing, lines, bytes);
  return 0;
}

}  // namespace
}  // namespace grelha

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: grelha_phase_times DATA_FILE [S|N]\n");
    return 2;
  }
  try {
    return grelha::run(argv[1], argc == 3 ? argv[2] : "S");
  } catch (const grelha::FatalError& e) {
    std::fprintf(stderr, "grelha_phase_times: %s\n", e.what());
    return 2;
  }
}
