// The four phases of a run timed one by one, in one process, as the run
// driver calls them, then the closing (work files removed, listing closed)
// and the commit of the outputs (hashed, flushed, renamed, the manifest
// written): where the time of a whole run goes, and how fast the phases
// that print the listing turn it out.  The listing's lines and bytes are
// counted in the file the commit left.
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
#include "run/listing_name.h"
#include "run/padded_name.h"
#include "run/run_outputs.h"
#include "solver/band_pages.h"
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

int run(const std::string& data_file, const std::string& reports) {
  std::istringstream answers(data_file + "\n\n" + reports + "\nN\n");
  RunIo io(answers);
  const RunSettings settings = ask_run_settings(io);
  io.open_work_files();
  GeometryOutcome g;
  const double geometry = timed([&] { g = geometry_phase(io, GeometryInput{settings}); });
  if (g.stops_run()) return 1;
  bool stops = false;
  // As the run driver does: the band's pages taken beside the loading.
  BandPages pages;
  pages.prepare(g.model.equation_count, g.model.band_width);
  const double loading = timed([&] {
    stops = loading_phase(io, LoadingInput{settings, g.model}).stops_run();
  });
  if (stops) return 1;
  const double solution = timed([&] {
    stops = solution_phase(io, SolutionInput{g.model, 0, &pages}).stops_run();
  });
  if (stops) return 1;
  int32_t errors = 0;
  const double results = timed([&] {
    errors = results_phase(io, ResultsInput{settings, g.model}).error_count;
  });
  const double closing = timed([&] {
    io.delete_work_files();
    io.listing.close();
  });
  const RunAnswers answers_given{settings.listing_unit, settings.report_unit != 0,
                                 settings.diagrams_annulled != 0};
  const double commit = timed([&] { io.outputs.finish(answers_given, errors == 0 ? 0 : 1); });
  long long lines = 0, bytes = 0;
  count_listing(trimmed_name(listing_file_name(data_file)), lines, bytes);
  std::printf(
      "{\"geometry_s\": %.6f, \"loading_s\": %.6f, \"solution_s\": %.6f, "
      "\"results_s\": %.6f, \"closing_s\": %.6f, \"commit_s\": %.6f, "
      "\"listing_lines\": %lld, \"listing_bytes\": %lld}\n",
      geometry, loading, solution, results, closing, commit, lines, bytes);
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
