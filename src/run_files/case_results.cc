// Reading and checking the side files of a load case.
#include "run_files/case_results.h"

#include <cmath>

#include "platform/file_system.h"
#include "run/fatal_error.h"
#include "run/file_contents.h"
#include "run/files_of_run.h"
#include "run_files/value_text.h"

namespace grelha {
namespace {

// Ends the messages on a wrong file size, node number or bar length; a stored value that is not
// finite is reported without it.
constexpr const char* kDoesNotMatch = ": the side file does not belong to this data file";

// REA: record 1 with 3 reals per node (the negated nodal loads), then one
// resultant record per node, node 1 first.
std::vector<ResultantRecord> read_resultants(const SideFileBytes& rea, const GridPlan& plan) {
  const auto nodes = static_cast<uintmax_t>(plan.node_count());
  const uintmax_t loads_only = rea_loads_file_bytes(plan.node_count());
  const uintmax_t finished = rea_results_file_bytes(plan.node_count());
  // Tested before the general size check, so that a run stopped early gets its own message. A grid
  // without nodes has no resultant records to miss, so there this size would not tell the two
  // forms apart.
  if (rea.size == loads_only && nodes > 0) {
    fatal(kReaUnit, rea.path, 0,
          "holds the nodal loads only: the run of grelha stopped before the results");
  }
  // The size must match exactly, unlike that of the PLO file. With 3 nodes, record 1 takes 9 reals
  // of 4 bytes and 8 bytes of framing, 44 in all, and each resultant record 16 + 8 = 24, so 44 +
  // 72 = 116 bytes. The held bytes are checked as well as the size, since a caller may hold only
  // the start of a longer file.
  if (rea.size != finished || rea.bytes.size() != finished) {
    fatal(kReaUnit, rea.path, 0,
          "holds " + std::to_string(rea.size) + " bytes where the results of a grid of " +
              std::to_string(nodes) + " nodes take " + std::to_string(finished) + kDoesNotMatch);
  }
  SequentialFile file(kReaUnit, rea.path);
  file.open_read(rea.bytes);
  // The loads are read only to step past record 1 and are dropped; node n then comes from record n
  // + 1.
  read_real_vector(file, static_cast<size_t>(3 * nodes));
  std::vector<ResultantRecord> resultants;
  for (int32_t n = 1; n <= plan.node_count(); ++n) {
    const ResultantRecord r = read_resultant_record(file);
    // Keeps the rule that node n stands at index n - 1, since the loop appends in file order. A
    // file written backwards for 3 nodes fails at once, with node 3 in record 2.
    if (r.node != n) {
      fatal(kReaUnit, rea.path, file.record_number(),
            "node " + std::to_string(r.node) + " where node " + std::to_string(n) +
                " was expected" + kDoesNotMatch);
    }
    if (!std::isfinite(r.force_z) || !std::isfinite(r.moment_x) || !std::isfinite(r.moment_y)) {
      fatal(kReaUnit, rea.path, file.record_number(), "holds a value that is not a number");
    }
    resultants.push_back(r);
  }
  file.close();
  return resultants;
}

// True when the three groups of station values and the length hold neither a NaN nor an infinity.
bool finite_values(const ResultStations& s) {
  for (const auto* group : {&s.shear, &s.moment, &s.torque}) {
    for (float v : *group) {
      if (!std::isfinite(v)) return false;
    }
  }
  // The length has to be tested here: a NaN compares false with everything, so the tolerance test
  // in read_stations would let it through.
  return std::isfinite(s.length);
}

// PLO after the results: one 544-byte record per bar, from its length.  A
// reused file may be longer than the grid needs; the records past the last
// bar are left alone.
std::vector<ResultStations> read_stations(const SideFileBytes& plo, const GridPlan& plan) {
  const auto bars = static_cast<uintmax_t>(plan.bar_count());
  // A lower bound only, since a reused file may be longer: 2 bars need 1088 bytes, and a file of 5
  // records, 2720 bytes, is accepted. The held bytes must reach as far, because the records are
  // parsed from them.
  if (plo.size < kResultStationBytes * bars || plo.bytes.size() < kResultStationBytes * bars) {
    // Looked at only once the file is known to be too short, to give a clearer reason: 2 bars in
    // the loading form take 1056 bytes, not 1088. Loading records written over a longer old file
    // do not come here; the length check below stops them.
    if (plo.size == kLoadingStationBytes * bars) {
      fatal(kPloUnit, plo.path, 0,
            "holds 528-byte records of the loading phase: the run of grelha stopped "
            "before the results");
    }
    fatal(kPloUnit, plo.path, 0,
          "holds " + std::to_string(plo.size) + " bytes, fewer than the " + std::to_string(bars) +
              " records of 544 bytes of the bars of the grid" + kDoesNotMatch);
  }
  DirectFile file(kPloUnit, plo.path);
  file.open_read(plo.bytes, kResultStationBytes);
  std::vector<ResultStations> stations;
  for (int32_t b = 1; b <= plan.bar_count(); ++b) {
    const ResultStations s = read_result_stations(file, b);
    if (!finite_values(s)) fatal(kPloUnit, plo.path, b, "holds a value that is not a number");
    // The same geometry code computed both lengths, so only a different
    // grid (or another record length) makes them differ.
    const double stored = static_cast<double>(s.length);
    const double model = static_cast<double>(plan.bar(b).length);
    // The tolerance is relative for bars longer than 1 and a flat 1e-5 for shorter ones, so that a
    // tiny length does not shrink it to nothing. A bar of 4.0 allows 0.00004: a stored 5.0 is
    // refused, and so is the 0.0 that an empty loading record has in that place.
    if (std::fabs(stored - model) > 1e-5 * std::fmax(std::fabs(model), 1.0)) {
      fatal(kPloUnit, plo.path, b,
            "length " + format_value(stored) + " where bar " + std::to_string(b) +
                " of the grid is " + format_value(model) + " long" + kDoesNotMatch);
    }
    stations.push_back(s);
  }
  file.close();
  return stations;
}

// The results of a case before its files are read: its names.
CaseResults named_results(const std::string& case_name, const CaseSideFiles& files) {
  CaseResults r;
  r.case_name = case_name;
  // Taken from the case name alone, so a prefix in the names of the side files does not show up
  // here.
  r.base_name = side_file_stem(case_name);
  r.rea_file = files.rea;
  r.plo_file = files.plo;
  return r;
}

}  // namespace

CaseSideFiles plain_side_files(const std::string& case_name) {
  return {trimmed_name(side_file_name(case_name, kReaExtension)),
          trimmed_name(side_file_name(case_name, kPloExtension))};
}

SideFileBytes read_side_file(const std::string& path, int unit, uint64_t kept) {
  FileReadProblem problem;
  // No digest is asked for, as there is no recorded one to compare it with.
  std::optional<FileContents> c = read_regular_file(path, kept, false, problem);
  if (!c && problem.missing) {
    fatal(unit, path, 0,
          "the side file is missing: run grelha on the data file first, in its directory");
  }
  if (!c) fatal(unit, path, 0, "the side file is " + problem.text);
  // The size is that of the whole file even when fewer bytes are held, which is how the parsers
  // notice a file longer than expected.
  return {path, c->size, std::move(c->bytes)};
}

// For 3 nodes and 2 bars this gives 116 bytes of REA and 1088 of PLO. A unit other than the REA
// one is taken as PLO.
uint64_t side_file_bytes_read(int unit, const GridPlan& plan) {
  return unit == kReaUnit ? rea_results_file_bytes(plan.node_count())
                          : kResultStationBytes * static_cast<uint64_t>(plan.bar_count());
}

// Opens nothing on the disk. The REA bytes are parsed first, so when both files are wrong the
// message is about the REA file.
CaseResults parse_case_results(const SideFileBytes& rea, const SideFileBytes& plo,
                               const std::string& case_name, const CaseSideFiles& files,
                               const GridPlan& plan) {
  CaseResults r = named_results(case_name, files);
  r.resultants = read_resultants(rea, plan);
  r.stations = read_stations(plo, plan);
  return r;
}

CaseResults read_case_results(const std::filesystem::path& dir, const std::string& case_name,
                              const GridPlan& plan) {
  return read_case_results(dir, case_name, plain_side_files(case_name), plan);
}

CaseResults read_case_results(const std::filesystem::path& dir, const std::string& case_name,
                              const CaseSideFiles& files, const GridPlan& plan) {
  CaseResults r = named_results(case_name, files);
  // Each file checked once read, the REA file first.
  const auto read = [&](const std::string& name, int unit) {
    return read_side_file(platform::narrow_name(dir / name), unit,
                          side_file_bytes_read(unit, plan));
  };
  // The REA file is read and checked in full before the PLO file is opened, so a missing PLO file
  // is reported only when the REA file is good.
  r.resultants = read_resultants(read(files.rea, kReaUnit), plan);
  r.stations = read_stations(read(files.plo, kPloUnit), plan);
  return r;
}

}  // namespace grelha
