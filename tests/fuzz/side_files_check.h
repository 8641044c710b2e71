// The files a run of grelha leaves beside its data file, as the companion
// tools read them back, under arbitrary bytes.  The model is one grid (a
// data file of the examples) and the outputs of a real run of it, made
// once; each input then stands for one of those files, the first byte
// saying which (the rest being its contents), beside the real others:
//   0 the REA file of the first load case, 1 its PLO file, read together
//     as the pictures and envelope tools read them;
//   2 the listing, read back for the report;
//   (after 0 to 2 every case's report is made, as grelha-svg --report
//   makes them, the listing checked against the side files);
//   3 the manifest, read on its own;
//   4 the manifest, checked against the data file, the side files and the
//     listing of the run.
// Whatever the bytes, the reader ends in a FatalError whose text is one
// printable line, or gives what the grid needs: a resultant for every node
// and the stations of every bar, all finite and in order; every printed
// line of the listing; a manifest that writes and reads back the same; and
// a manifest check passed only by the very files it records.  Shared by
// the fuzzer and the test that replays the crashers kept in tests/cases.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run_driver.h"
#include "loading/side_file_names.h"
#include "pictures/case_report.h"
#include "run/fatal_error.h"
#include "run/manifest.h"
#include "run/run_io.h"
#include "run_files/case_results.h"
#include "run_files/grid_plan_reading.h"
#include "run_files/listing_results.h"
#include "run_files/finished_run.h"
#include "tests/fuzz/run_check.h"

namespace grelha::fuzz {

namespace side_fs = std::filesystem;

struct SideFileModel {
  side_fs::path work;  // the directory the inputs are written to
  std::string data_name;
  GridReading grid;
  std::map<std::string, std::string> files;  // every file of the run, by name
  std::string rea, plo, listing, manifest;   // names of the files fuzzed
};

inline std::string file_text(const side_fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void put_file(const side_fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Runs the program on a copy of data_file in dir/model (listing in its
// file, no consistency reports) and keeps what it wrote.  Empty files
// when the run did not end cleanly.
inline SideFileModel make_side_file_model(const side_fs::path& data_file,
                                          const side_fs::path& dir) {
  SideFileModel m;
  const side_fs::path model = dir / "model";
  m.work = dir / "work";
  side_fs::create_directories(model);
  side_fs::create_directories(m.work);
  m.data_name = data_file.filename().string();
  side_fs::copy_file(data_file, model / m.data_name, side_fs::copy_options::overwrite_existing);
  const int back = open(".", O_RDONLY | O_DIRECTORY);
  if (back < 0 || chdir(model.c_str()) != 0) return m;
  int status = -1;
  {
    std::istringstream answers(m.data_name + "\n\nN\nN\n");
    std::ostringstream errors;
    RunIo io(answers);
    status = run_program(io, errors);
  }
  const bool restored = fchdir(back) == 0;
  close(back);
  if (!restored || status != 0) return m;
  for (const side_fs::directory_entry& e : side_fs::directory_iterator(model)) {
    m.files[e.path().filename().string()] = file_text(e.path());
  }
  m.grid = read_grid((model / m.data_name).string());
  if (m.grid.case_names.empty()) return m;
  m.rea = trimmed_name(side_file_name(m.grid.case_names[0], "REA"));
  m.plo = trimmed_name(side_file_name(m.grid.case_names[0], "PLO"));
  const std::string stem = m.data_name.substr(0, m.data_name.find('.'));
  m.listing = stem + ".L";
  m.manifest = stem + ".MAN";
  return m;
}

inline std::string check_case_results(const SideFileModel& m) {
  const GridPlan& plan = m.grid.plan;
  const CaseResults r = read_case_results(m.work, m.grid.case_names[0], plan);
  if (r.resultants.size() != static_cast<size_t>(plan.node_count())) return "resultant count";
  if (r.stations.size() != static_cast<size_t>(plan.bar_count())) return "station count";
  for (size_t k = 0; k < r.resultants.size(); ++k) {
    const ResultantRecord& n = r.resultants[k];
    if (n.node != static_cast<int32_t>(k + 1)) return "resultant of node " + std::to_string(n.node);
    if (!std::isfinite(n.force_z) || !std::isfinite(n.moment_x) || !std::isfinite(n.moment_y))
      return "resultant not finite";
  }
  for (const ResultStations& s : r.stations) {
    if (!std::isfinite(s.length)) return "bar length not finite";
    for (const auto* group : {&s.shear, &s.moment, &s.torque}) {
      for (float v : *group) {
        if (!std::isfinite(v)) return "station value not finite";
      }
    }
  }
  return "";
}

inline std::string check_listing(const SideFileModel& m, const std::string& text) {
  const GridPlan& plan = m.grid.plan;
  const std::vector<PrintedCase> cases = parse_listing_results(
      text, m.listing, m.grid.case_names, plan.grid_name, plan.node_count(), plan.bar_count());
  if (cases.size() != m.grid.case_names.size()) return "case count of the listing";
  for (const PrintedCase& c : cases) {
    if (c.displacements.size() != static_cast<size_t>(plan.node_count()) ||
        c.resultants.size() != static_cast<size_t>(plan.node_count()) ||
        c.end_forces.size() != static_cast<size_t>(plan.bar_count())) {
      return "table sizes of case " + c.case_name;
    }
  }
  return "";
}

// The report's way with them: the results of every case, the listing,
// and each case's report, which checks the listing against the side files.
inline void make_reports(const SideFileModel& m) {
  const GridPlan& plan = m.grid.plan;
  std::vector<CaseResults> results;
  for (const std::string& name : m.grid.case_names) {
    results.push_back(read_case_results(m.work, name, plan));
  }
  const std::string listing = (m.work / m.listing).string();
  const std::vector<PrintedCase> printed =
      parse_listing_results(file_text(listing), listing, m.grid.case_names, plan.grid_name,
                            plan.node_count(), plan.bar_count());
  for (size_t k = 0; k < results.size(); ++k) {
    make_case_report(plan, results[k], printed[k], listing);
  }
}

// A manifest read is the one written back from it.
inline std::string check_manifest(const std::string& text) {
  std::istringstream in(text);
  const Manifest m = read_manifest(in, "F.MAN");
  std::ostringstream out;
  write_manifest(out, m);
  std::istringstream again(out.str());
  std::ostringstream out_again;
  write_manifest(out_again, read_manifest(again, "F.MAN"));
  if (out_again.str() != out.str()) return "the manifest does not read back as written";
  return "";
}

// Passed only when the manifest records every file as it is, and then
// with the very bytes of the files.
inline std::string check_against_manifest(const SideFileModel& m, const std::string& text) {
  const side_fs::path data = m.work / m.data_name;
  const std::string listing = (m.work / m.listing).string();
  const FinishedRun run(data.string());
  if (run.data_text() && *run.data_text() != file_text(data)) return "data text not the file's";
  for (const auto& [name, unit] : {std::pair(m.rea, 12), std::pair(m.plo, 11)}) {
    const SideFileBytes f = run.side_file(name, unit, UINT64_MAX);
    if (f.bytes != file_text(m.work / name)) return "bytes of " + name + " not the file's";
  }
  if (run.listing(listing) != file_text(listing)) return "listing text not the file's";
  std::istringstream in(text);
  const Manifest man = read_manifest(in, "F.MAN");
  const auto same = [&](const std::string& name, const FileDigest& d) {
    const std::optional<FileDigest> now = digest_file((m.work / name).string());
    return now && *now == d;
  };
  if (man.data.name != m.data_name || !same(m.data_name, man.data.digest))
    return "data file passed";
  for (const std::string& name : {m.rea, m.plo}) {
    const ManifestFile* f = find_side_file(man, name);
    if (f == nullptr || !same(name, f->digest)) return "side file " + name + " passed";
  }
  if (man.listing && !same(m.listing, *man.listing)) return "listing passed";
  return "";
}

// "" when every property held, otherwise what went wrong.
inline std::string check_side_file(const SideFileModel& m, const uint8_t* data, size_t size) {
  if (size == 0 || m.grid.case_names.empty()) return "";
  const int kind = data[0] % 5;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::error_code ec;
  side_fs::remove_all(m.work, ec);
  side_fs::create_directories(m.work);
  for (const auto& [name, contents] : m.files) put_file(m.work / name, contents);
  const char* fuzzed[] = {m.rea.c_str(), m.plo.c_str(), m.listing.c_str(), nullptr,
                          m.manifest.c_str()};
  if (fuzzed[kind] != nullptr) put_file(m.work / fuzzed[kind], text);
  std::string fault;
  try {
    if (kind <= 1) fault = check_case_results(m);
    if (kind == 2) fault = check_listing(m, text);
    if (kind <= 2 && fault.empty()) make_reports(m);
    if (kind == 3) fault = check_manifest(text);
    if (kind == 4) fault = check_against_manifest(m, text);
  } catch (const FatalError& e) {
    if (!printable_line(std::string(e.what())))
      fault = std::string("diagnostic not one line: ") + e.what();
  }
  side_fs::remove_all(m.work, ec);
  return fault;
}

}  // namespace grelha::fuzz
