// The state of the loading phase, handed explicitly to every command: the
// run's settings, the model taken back from CG1.ARQ, the case tables, the
// values of the current case with its error and warning counts; plus the
// messages the commands share.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/geometry_file.h"
#include "loading/case_tables.h"
#include "loading/loading_phase.h"
#include "run/generated_series.h"
#include "run/layout_text.h"
#include "run/layout_writer.h"
#include "run/run_io.h"

namespace grelha {

// A group heading is printed the first time a command of its kind runs in
// the case.
struct HeadingFlags {
  bool nodal_loads = false;
  bool bar_loads = false;
  bool accelerations = false;
  bool temperatures = false;
};

struct LoadingState {
  // The model's counts are those of the input: checked, not trusted.
  LoadingState(RunIo& io_in, const LoadingInput& input, GeometryModel model_in);

  RunIo& io;
  RunSettings settings;
  std::string grid_name;  // 20 characters
  GeometryModel model;    // bar_prop < 0: bar loaded in the current case
  int32_t node_count;
  int32_t bar_count;
  OutputUnit* report;  // report_unit; null when it is 0
  int32_t diagram_flag = 0;
  CaseTables tables;

  // The current case.
  std::string case_name;  // 8 characters
  int32_t case_number = 0;
  int32_t error_count = 0;
  int32_t load_warning_count = 0;
  int32_t loaded_node_count = 0;
  int32_t loaded_bar_count = 0;
  HeadingFlags headings;
  std::string keyword;   // the command being run, for the IDENT column
  std::string rea_name;  // 14 characters
  std::string plo_name;  // 14 characters

  // REA names of the earlier cases of the run, and whether a case of the
  // run gave the side-file names of an earlier one.
  std::vector<std::string> earlier_rea_names;
  bool side_name_clash = false;

  int32_t report_unit() const { return settings.report_unit; }
  BarRecord& bar(int32_t n) { return model.bars[static_cast<size_t>(n - 1)]; }
  bool node_defined(int32_t n) const { return n >= 1 && n <= node_count; }
  bool bar_defined(int32_t n) const { return n >= 1 && n <= bar_count; }
};

// A message beginning "***ERRO" or "ATENCAO": written when reports are on,
// counted in any case.
void report_error(LoadingState& state, LayoutText layout, std::initializer_list<Value> values);
void report_warning(LoadingState& state, LayoutText layout, std::initializer_list<Value> values);

}  // namespace grelha
