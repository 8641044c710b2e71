// Tests only: the inputs of the results phase written by hand (CG1.ARQ,
// CAR.ARQ, ESF.ARQ, DES.ARQ and each case's REA and PLO files), so that
// the phase can be run on models whose displacements and fixed-end
// actions are known in closed form, and the listing and side files read
// back.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/geometry_file.h"
#include "loading/side_file_names.h"
#include "results/results_phase.h"
#include "run/files_of_run.h"
#include "run/run_io.h"
#include "solver/displacement_file.h"
#include "tests/support/model_builders.h"
#include "tests/support/records.h"
#include "tests/support/scratch_dir.h"

namespace grelha::testing {

// One property set (1) of one material (1); dof_code 3 per node.
struct HandModel {
  int32_t listing_unit = kListingFileUnit;
  std::string grid_name = "GRELHA TESTE";
  std::vector<int32_t> dof_code;
  std::vector<float> springs;  // empty: no spring record
  std::vector<BarRecord> bars;
  // The node coordinates the geometry phase hands on for the CSV tables;
  // empty: all at the origin.
  std::vector<float> node_x, node_y;
  float long_modulus = 2.0f;
  float shear_modulus = 1.0f;
  float bending_inertia = 1.0f;
  float torsion_inertia = 1.0f;

  int32_t node_count() const { return static_cast<int32_t>(dof_code.size() / 3); }
  int32_t bar_count() const { return static_cast<int32_t>(bars.size()); }
  int32_t equation_count() const {
    int32_t n = 0;
    for (int32_t c : dof_code) n += c != 0 ? 1 : 0;
    return n;
  }
};

// What the loading and solution phases leave for one case; empty tables
// stand for zeros.
struct HandCase {
  std::string name = "CASO1";
  float transverse_load_sum = 0.0f;
  int32_t diagram_flag = 0;
  std::vector<float> end_actions;         // 6 per bar
  std::vector<float> direct_loads;        // 3 per node, the negated loads
  std::vector<LoadingStations> stations;  // per bar
  std::vector<float> displacements;       // equation order
};

inline GeometryHeader hand_header(const HandModel& m) {
  SectionValues section;
  section.area = 1.0f;
  section.bending_inertia = m.bending_inertia;
  section.torsion_inertia = m.torsion_inertia;
  section.height = 1.0f;
  section.long_modulus = m.long_modulus;
  section.shear_modulus = m.shear_modulus;
  GeometryHeader h = one_section_header(section);
  h.report_unit = 0;
  h.listing_unit = m.listing_unit;
  h.file_name = "TESTE.L";
  h.grid_name = m.grid_name;
  h.node_count = m.node_count();
  h.bar_count = m.bar_count();
  h.equation_count = m.equation_count();
  h.band_width = 6;
  h.dof_code = m.dof_code;
  h.spring_flag = m.springs.empty() ? 0 : 1;
  return h;
}

// What the driver hands the phase for the model: the settings and the
// grid name the header records.
inline ResultsInput hand_input(const HandModel& m) {
  ResultsInput in;
  in.settings.listing_name = "TESTE.L";
  in.settings.listing_unit = m.listing_unit;
  in.model.node_count = m.node_count();
  in.model.bar_count = m.bar_count();
  in.model.grid_name = m.grid_name;
  const size_t nodes = static_cast<size_t>(m.node_count());
  in.model.node_x = m.node_x.empty() ? std::vector<float>(nodes) : m.node_x;
  in.model.node_y = m.node_y.empty() ? std::vector<float>(nodes) : m.node_y;
  return in;
}

template <typename T>
std::vector<T> or_zeros(const std::vector<T>& v, size_t n) {
  return v.empty() ? std::vector<T>(n) : v;
}

// Writes every input of the phase into the open work files and the side
// files of the current directory, with the closing records 0.
inline void write_hand_inputs(RunIo& io, const HandModel& m, const std::vector<HandCase>& cases) {
  write_geometry_header(io.geometry_file, hand_header(m));
  if (!m.springs.empty()) write_spring_record(io.geometry_file, m.springs);
  for (const BarRecord& b : m.bars) write_bar_record(io.geometry_file, b);
  const size_t nodes = static_cast<size_t>(m.node_count());
  const size_t bars = static_cast<size_t>(m.bar_count());
  const size_t equations = static_cast<size_t>(m.equation_count());
  int32_t number = 0;
  for (const HandCase& c : cases) {
    ++number;
    write_case_number(io.load_file, number);
    write_real_vector(io.load_file, std::vector<float>(equations, 7.0f));
    ActionRecord a;
    a.plo_name = side_file_name(c.name, "PLO");
    a.rea_name = side_file_name(c.name, "REA");
    a.case_name = c.name;
    a.transverse_load_sum = c.transverse_load_sum;
    a.bar_count = m.bar_count();
    a.diagram_flag = c.diagram_flag;
    a.bar_end_actions = or_zeros(c.end_actions, 6 * bars);
    write_case_number(io.action_file, number);
    write_action_record(io.action_file, a);
    write_displacements(io.displacement_file, or_zeros(c.displacements, equations));

    SequentialFile rea(12, trimmed_name(a.rea_name));
    rea.create();
    write_real_vector(rea, or_zeros(c.direct_loads, 3 * nodes));
    rea.close();
    DirectFile plo(11, trimmed_name(a.plo_name));
    plo.open(kLoadingStationBytes);
    const std::vector<LoadingStations> s = or_zeros(c.stations, bars);
    for (size_t b = 0; b < bars; ++b) write_loading_stations(plo, static_cast<long>(b + 1), s[b]);
    plo.close();
  }
  write_case_number(io.load_file, 0);
  write_case_number(io.action_file, 0);
}

// A cantilever along X from the clamped node 1 to node 2 (L = 2, EI = 2,
// GJ = 1), diagram asked.
inline HandModel cantilever() {
  HandModel m;
  m.dof_code = {0, 0, 0, 1, 1, 1};
  m.bars = {{1, 2, 1, -2.0f, 1.0f, 0.0f}};
  return m;
}

// Tip load -3: w = PL^3/3EI = -4, rotation Y = -PL^2/2EI = 3.
inline HandCase tip_load(const std::string& name = "PONTA") {
  HandCase c;
  c.name = name;
  c.transverse_load_sum = -3.0f;
  c.diagram_flag = 1;
  c.direct_loads = {0, 0, 0, 3.0f, 0, 0};
  c.displacements = {-4.0f, 0.0f, 3.0f};
  return c;
}

// The phase run on hand-made inputs; the listing and the console kept in
// memory.
struct HandRun {
  std::istringstream console_input;
  RunIo io{console_input};
  ResultsOutcome outcome;

  // csv_stem: the CSV tables named after it, or none when empty.
  HandRun(const HandModel& m, const std::vector<HandCase>& cases,
          const std::string& csv_stem = "") {
    io.open_work_files();
    write_hand_inputs(io, m, cases);
    ResultsInput input = hand_input(m);
    input.settings.csv = !csv_stem.empty();
    input.settings.csv_stem = csv_stem;
    outcome = results_phase(io, input);
  }
  // The listing file's text, or the console's when the listing is unit 1.
  const std::string& listing() const { return io.listing.contents(); }
  const std::string& console() const { return io.console.contents(); }
};

// The records of a listing (records_of) and a side file's bytes, under the
// names these tests use.
inline std::vector<std::string> split_lines(const std::string& text) { return records_of(text); }
using grelha::file_bytes;

// The numbers of a report line, in order ("3/10" gives 3 and 10).
inline std::vector<double> numbers_of(const std::string& line) {
  std::string s = line;
  for (char& c : s) {
    if (c == '/' || c == '%') c = ' ';
  }
  std::istringstream in(s);
  std::vector<double> out;
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() && *end == '\0') out.push_back(v);
  }
  return out;
}

// A CSV table as its rows of fields, the header row first; an empty table
// when the file is missing.  Rows end with LF alone.
inline std::vector<std::vector<std::string>> read_csv(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    rows.push_back(fields);
  }
  return rows;
}

// The bits of a 4-byte real, to compare values exactly (a -0 with a 0
// too).
inline uint32_t float_bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// A field of a CSV table read back as a 4-byte real, as a script does.
inline float csv_float(const std::string& field) {
  char* end = nullptr;
  const float v = std::strtof(field.c_str(), &end);
  // Unreadable: NaN, which equals no value a test expects.
  return (end != field.c_str() && *end == '\0') ? v : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace grelha::testing
