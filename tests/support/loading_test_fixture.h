// Tests only: a loading phase run on a small grid written straight into
// CG1.ARQ, with the data file given as text, and the files of the phase
// read back by the readers of the later phases.
//
// The grid: four nodes on a line along X, 10 apart; bars 1-2, 2-3 (its
// forces along the bar requested) and 3-4 (hinged at node 4).  Node 1 is
// clamped, node 2 free, node 3 on a spring in Z, node 4 held in Z: the
// equations are node 2 Z X Y, node 3 Z X Y, node 4 X Y.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/geometry_file.h"
#include "loading/loading_phase.h"
#include "loading/side_file_names.h"
#include "run/fatal_error.h"
#include "run/run_io.h"
#include "tests/support/cards.h"
#include "tests/support/model_builders.h"
#include "tests/support/records.h"
#include "tests/support/scratch_dir.h"

namespace grelha {

// Each entry within 1e-4 of the wanted value (relative above 1).
inline void expect_floats(const std::vector<float>& got, const std::vector<float>& want,
                          const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(got[k], want[k], 1e-4f * std::max(1.0f, std::fabs(want[k])))
        << what << " entry " << k;
  }
}

struct CaseOnFile {
  int32_t number = 0;
  std::vector<float> loads;  // CAR.ARQ vector
  ActionRecord action;       // ESF.ARQ
};

class LoadingPhaseTest : public ::testing::Test {
 protected:
  static constexpr int32_t kNodes = 4;
  static constexpr int32_t kBars = 3;
  static constexpr int32_t kEquations = 8;

  LoadingPhaseTest() {
    SectionValues section;
    section.area = 0.12f;
    section.bending_inertia = 0.0016f;
    section.torsion_inertia = 0.002f;
    section.height = 0.4f;
    section.long_modulus = 2.0e7f;
    section.shear_modulus = 8.0e6f;
    section.unit_weight = 25.0f;
    section.thermal_coeff = 1.0e-5f;
    header = one_section_header(section);
    header.report_unit = 1;
    header.listing_unit = 1;
    header.file_name = "TESTE.L       ";
    header.grid_name = "GRELHA DE TESTE     ";
    header.node_count = kNodes;
    header.bar_count = kBars;
    header.equation_count = kEquations;
    header.band_width = 6;
    header.dof_code = {0, 0, 0, 1, 1, 1, -1, 1, 1, 0, 1, 1};
    header.spring_flag = 1;
    springs.assign(3 * kNodes, 0.0f);
    springs[6] = 500.0f;
    bars = {bar(1, 2, 10.0f), bar(2, 3, -10.0f), bar(3, -4, 10.0f)};
  }

  static BarRecord bar(int32_t start, int32_t end, float length) {
    return bar_between(start, end, length, 1.0f, 0.0f);
  }

  // Runs the phase on the loading section `loading`, after a geometry part
  // that ends with FIMG (or on `whole` as the entire data file).
  void run(const std::string& loading) { run_file(geometry_text() + loading); }
  void run_file(const std::string& whole) {
    io.open_work_files();
    write_geometry_header(io.geometry_file, header);
    if (header.spring_flag != 0) write_spring_record(io.geometry_file, springs);
    for (const BarRecord& b : bars) write_bar_record(io.geometry_file, b);
    io.use_data_text(whole, "TESTE.DAT");
    outcome = loading_phase(io, phase_input());
    error_count = outcome.error_count;
  }

  // What the driver hands the phase: the settings and the grid name the
  // header records, and the fixture's counts.
  LoadingInput phase_input() const {
    LoadingInput in;
    in.settings.listing_name = header.file_name;
    in.settings.listing_unit = header.listing_unit;
    in.settings.report_unit = header.report_unit;
    in.model.node_count = kNodes;
    in.model.bar_count = kBars;
    in.model.grid_name = header.grid_name;
    return in;
  }

  static std::string geometry_text() {
    return "PROJETO DE TESTE\nCLIENTE\nGRELHA DE TESTE\nNO\n"
           "    1       0.0       0.0\n    2      10.0       0.0\n"
           "BAR\n    1    1    2    1\nFIMG\n";
  }

  // The cases of CAR.ARQ and ESF.ARQ in step; `terminated` tells whether
  // both end with the record 0 (otherwise they end without it).
  std::vector<CaseOnFile> read_cases(bool& terminated) {
    std::vector<CaseOnFile> cases;
    io.load_file.rewind();
    io.action_file.rewind();
    terminated = false;
    for (;;) {
      int32_t number = 0;
      try {
        number = read_case_number(io.load_file);
      } catch (const FatalError&) {
        EXPECT_THROW(read_case_number(io.action_file), FatalError);
        return cases;
      }
      EXPECT_EQ(read_case_number(io.action_file), number);
      if (number == 0) {
        terminated = true;
        EXPECT_THROW(read_case_number(io.load_file), FatalError) << "after 0";
        return cases;
      }
      CaseOnFile c;
      c.number = number;
      c.loads = read_real_vector(io.load_file, kEquations);
      c.action = read_action_record(io.action_file);
      cases.push_back(c);
    }
  }

  std::vector<float> read_rea(const std::string& name) {
    SequentialFile rea(12, name);
    rea.open_update();
    return read_real_vector(rea, 3 * kNodes);
  }

  LoadingStations read_plo(const std::string& name, long bar_number) {
    DirectFile plo(11, name);
    plo.open(kLoadingStationBytes);
    return read_loading_stations(plo, bar_number);
  }

  // The consistency report as lines (report unit 1 is the console).
  std::vector<std::string> report_lines() const { return split(io.console.contents()); }
  static std::vector<std::string> split(const std::string& text) {
    const bool ended = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    EXPECT_TRUE(text.empty() || ended) << "every record ends with CR LF";
    return records_of(text);
  }
  int count_lines(const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : report_lines()) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  bool has_line(const std::string& line) const {
    for (const std::string& l : report_lines()) {
      if (l == line) return true;
    }
    return false;
  }

  ScratchDir dir;
  std::istringstream console_input;
  RunIo io{console_input};
  LoadingOutcome outcome;
  int32_t error_count = 0;  // outcome.error_count
  GeometryHeader header;
  std::vector<float> springs;
  std::vector<BarRecord> bars;
};

}  // namespace grelha
