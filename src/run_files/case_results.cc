// Reading and checking the side files of a load case.
#include "run_files/case_results.h"

#include <cmath>
#include <system_error>

#include "platform/file_system.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

// The units the analysis program gives the two side files; the messages
// name them the same way.

constexpr const char* kDoesNotMatch = ": the side file does not belong to this data file";

uintmax_t existing_file_size(const std::filesystem::path& path, int unit) {
  std::error_code ec;
  const bool regular = std::filesystem::is_regular_file(path, ec);
  if (!regular) {
    fatal(unit, platform::narrow_name(path), 0,
          "the side file is missing: run grelha on the data file first, in its directory");
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    fatal(unit, platform::narrow_name(path), 0,
          "cannot read the size of the file: " + ec.message());
  }
  return size;
}

// REA: record 1 with 3 reals per node (the negated nodal loads), then one
// resultant record per node, node 1 first.
std::vector<ResultantRecord> read_resultants(const std::filesystem::path& path,
                                             const GridPlan& plan) {
  const auto nodes = static_cast<uintmax_t>(plan.node_count());
  const uintmax_t loads_only = rea_loads_file_bytes(plan.node_count());
  const uintmax_t finished = rea_results_file_bytes(plan.node_count());
  const uintmax_t size = existing_file_size(path, kReaUnit);
  if (size == loads_only && nodes > 0) {
    fatal(kReaUnit, platform::narrow_name(path), 0,
          "holds the nodal loads only: the run of grelha stopped before the results");
  }
  if (size != finished) {
    fatal(kReaUnit, platform::narrow_name(path), 0,
          "holds " + std::to_string(size) + " bytes where the results of a grid of " +
              std::to_string(nodes) + " nodes take " + std::to_string(finished) + kDoesNotMatch);
  }
  SequentialFile file(kReaUnit, platform::narrow_name(path));
  file.open_read();
  read_real_vector(file, static_cast<size_t>(3 * nodes));
  std::vector<ResultantRecord> resultants;
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    const ResultantRecord r = read_resultant_record(file);
    if (r.node != n) {
      fatal(kReaUnit, platform::narrow_name(path), file.record_number(),
            "node " + std::to_string(r.node) + " where node " + std::to_string(n) +
                " was expected" + kDoesNotMatch);
    }
    if (!std::isfinite(r.force_z) || !std::isfinite(r.moment_x) || !std::isfinite(r.moment_y)) {
      fatal(kReaUnit, platform::narrow_name(path), file.record_number(),
            "holds a value that is not a number");
    }
    resultants.push_back(r);
  }
  file.close();
  return resultants;
}

bool finite_values(const ResultStations& s) {
  for (const auto* group : {&s.shear, &s.moment, &s.torque}) {
    for (float v : *group) {
      if (!std::isfinite(v)) return false;
    }
  }
  return std::isfinite(s.length);
}

// PLO after the results: one 544-byte record per bar, from its length.  A
// reused file may be longer than the grid needs; the records past the last
// bar are left alone.
std::vector<ResultStations> read_stations(const std::filesystem::path& path, const GridPlan& plan) {
  const auto bars = static_cast<uintmax_t>(plan.bar_count());
  const uintmax_t size = existing_file_size(path, kPloUnit);
  if (size < kResultStationBytes * bars) {
    if (size == kLoadingStationBytes * bars) {
      fatal(kPloUnit, platform::narrow_name(path), 0,
            "holds 528-byte records of the loading phase: the run of grelha stopped "
            "before the results");
    }
    fatal(kPloUnit, platform::narrow_name(path), 0,
          "holds " + std::to_string(size) + " bytes, fewer than the " + std::to_string(bars) +
              " records of 544 bytes of the bars of the grid" + kDoesNotMatch);
  }
  DirectFile file(kPloUnit, platform::narrow_name(path));
  file.open_read(kResultStationBytes);
  std::vector<ResultStations> stations;
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const ResultStations s = read_result_stations(file, b);
    if (!finite_values(s)) {
      fatal(kPloUnit, platform::narrow_name(path), b, "holds a value that is not a number");
    }
    // The same geometry code computed both lengths, so only a different
    // grid (or another record length) makes them differ.
    const double stored = static_cast<double>(s.length);
    const double model = static_cast<double>(plan.bar(b).length);
    if (std::fabs(stored - model) > 1e-5 * std::fmax(std::fabs(model), 1.0)) {
      fatal(kPloUnit, platform::narrow_name(path), b,
            "length " + format_value(stored) + " where bar " + std::to_string(b) +
                " of the grid is " + format_value(model) + " long" + kDoesNotMatch);
    }
    stations.push_back(s);
  }
  file.close();
  return stations;
}

}  // namespace

CaseSideFiles plain_side_files(const std::string& case_name) {
  return {trimmed_name(side_file_name(case_name, kReaExtension)),
          trimmed_name(side_file_name(case_name, kPloExtension))};
}

CaseResults read_case_results(const std::filesystem::path& dir, const std::string& case_name,
                              const GridPlan& plan) {
  return read_case_results(dir, case_name, plain_side_files(case_name), plan);
}

CaseResults read_case_results(const std::filesystem::path& dir, const std::string& case_name,
                              const CaseSideFiles& files, const GridPlan& plan) {
  CaseResults r;
  r.case_name = case_name;
  r.base_name = side_file_stem(case_name);
  r.rea_file = files.rea;
  r.plo_file = files.plo;
  r.resultants = read_resultants(dir / files.rea, plan);
  r.stations = read_stations(dir / files.plo, plan);
  return r;
}

}  // namespace grelha
