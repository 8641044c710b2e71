// The load-case loop: the case start in its fixed order, the command loop
// with the keyword table, the end of the case, and the end of the loading
// section.
#include "loading/load_case.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "loading/accelerations_temperatures.h"
#include "loading/bar_loads.h"
#include "loading/loading_statistics.h"
#include "loading/nodal_loads.h"
#include "loading/side_file_names.h"
#include "platform/file_system.h"
#include "run/files_of_run.h"
#include "run/layout_text.h"
#include "run/output_writes.h"

namespace grelha {
namespace {

// Compared in this order.  A keyword record after the first of a case is
// read by the data-record layout of the command before it.
constexpr LoadCommand kCommands[] = {
    {"CNO ", nodal_load_command, "(A4,I5,3F10.0)"},
    {"CNOG", generated_nodal_load_command, "(A4,3I5,3F10.0)"},
    {"CBR ", bar_load_command, "(A4,2I5,3F10.0)"},
    {"CBRG", generated_bar_load_command, "(A4,4I5,3F10.0)"},
    {"ACE ", acceleration_command, "(A4,I5,F10.0)"},
    {"ACEG", generated_acceleration_command, "(A4,3I5,F10.0)"},
    {"TPT ", temperature_command, "(A4,I5,2F10.0)"},
    {"TPTG", generated_temperature_command, "(A4,3I5,2F10.0)"},
    {"FIMC", nullptr, {}},
};

// Everything of a case starts from zero except the case number, the
// diagram flag and the model; the loaded-bar marks of the last case go.
void clear_case(LoadingState& state) {
  state.rea_name.assign(kFileNameWidth, ' ');
  ++state.case_number;
  state.error_count = 0;
  state.headings = HeadingFlags{};
  state.load_warning_count = 0;
  state.loaded_node_count = 0;
  state.loaded_bar_count = 0;
  state.tables.transverse_load_sum = 0.0f;
  for (BarRecord& bar : state.model.bars) bar.bar_prop = std::abs(bar.bar_prop);
  state.tables.clear_nodal_tables();
}

void write_case_heading(LoadingState& state) {
  if (state.report_unit() != kScreenUnit) {
    write_layout(&state.io.console, "(/,5X,'- Geracao dos dados do carregamento ',8A1,/)",
                 {Value::chars(state.case_name)});
  }
  write_layout(state.report,
               "(/,5X,75('-'),/,5X,'GERACAO DO CARREGAMENTO: ',8A1,'     ( "
               "GRELHA: ',A20,' )',/,5X,75('-'))",
               {Value::chars(state.case_name), state.grid_name});
}

// The results phase reopens a case's side files by name after all cases
// are loaded: a later case with the same names would leave the earlier
// case its own loads and stations.  Such a case is an error of its own.
void check_side_file_names(LoadingState& state) {
  std::vector<std::string>& earlier = state.earlier_rea_names;
  // Compared as the file system compares names: on Windows CASO1 and
  // caso1 are one file.
  const auto same = [&](const std::string& name) {
    return platform::same_file_name(name, state.rea_name);
  };
  if (std::find_if(earlier.begin(), earlier.end(), same) != earlier.end()) {
    report_error(state,
                 "(/,5X,'***ERRO: CARREGAMENTO ',8A1,' REPETE ARQUIVOS DE "
                 "CARREGAMENTO ANTERIOR***',/,15X,'ARQUIVOS: ',A14,1X,A14,/)",
                 {Value::chars(state.case_name), state.rea_name, state.plo_name});
    state.side_name_clash = true;
  } else {
    earlier.push_back(state.rea_name);
  }
}

// Runs commands up to "FIMC" or a keyword outside the table; either ends
// the case.
void run_command_loop(LoadingState& state) {
  state.keyword = state.io.data->read("(A4)").a(0);
  for (;;) {
    const LoadCommand* command = find_load_command(state.keyword);
    if (command == nullptr) {
      report_error(state,
                   "(/,5X,'***ERRO: TITULO ',A4,' NAO PODE SER "
                   "ESPECIFICADO***',/)",
                   {state.keyword});
      return;
    }
    if (command->run == nullptr) return;
    DataSection section(*state.io.data, command->layout);
    command->run(state, section);
    state.keyword = section.next_keyword();
  }
}

// The right-hand side in equation order: directions with an equation (free
// or on a spring), nodes ascending, Z X Y within a node.
std::vector<float> build_load_vector(const LoadingState& state) {
  std::vector<float> load_vector;
  load_vector.reserve(static_cast<size_t>(state.model.header.equation_count));
  for (int32_t n = 1; n <= state.node_count; ++n) {
    for (int d = 1; d <= 3; ++d) {
      if (state.model.header.dof(n, d) != 0) {
        load_vector.push_back(state.tables.node_load[CaseTables::node_index(n, d)]);
      }
    }
  }
  return load_vector;
}

// The path a side file of the case is written under: in the directory of
// the data file, under the temporary that replaces the old file at the
// end of the run.
std::string stage_side_file(LoadingState& state, const std::string& name, int unit) {
  return state.io.outputs.stage_side_file(
      state.case_number, state.case_name,
      side_file_in_directory(state.settings.side_file_prefix, name), unit);
}

// The side file's name in the directory, for the messages.
std::string side_file_shown(const LoadingState& state, const std::string& name) {
  return state.io.outputs.path_of(side_file_in_directory(state.settings.side_file_prefix, name));
}

// Bars of the PLO file laid out and written at a time: a quarter of a
// megabyte, written with one call in place of one a record.
constexpr int32_t kBarsPerPloWrite = 512;

void write_case_stations(DirectFile& plo, const CaseTables& tables, int32_t bar_count) {
  std::string records;
  for (int32_t first = 1; first <= bar_count; first += kBarsPerPloWrite) {
    const int32_t last = std::min(bar_count, first + kBarsPerPloWrite - 1);
    records.clear();
    for (int32_t n = first; n <= last; ++n)
      lay_out_loading_stations(plo, n, tables.stations_of(n), records);
    plo.write_records(first, records);
  }
}

void end_case(LoadingState& state, SequentialFile& rea, DirectFile& plo) {
  report_loading_statistics(state);
  write_real_vector(rea, state.tables.direct_load_record);
  rea.close();
  const std::vector<float> load_vector = build_load_vector(state);
  if (std::fabs(state.tables.transverse_load_sum) < 0.001f) {
    state.tables.transverse_load_sum = 0.0f;
  }
  write_case_number(state.io.load_file, state.case_number);
  write_real_vector(state.io.load_file, load_vector);

  ActionRecord action;
  action.plo_name = state.plo_name;
  action.rea_name = state.rea_name;
  action.case_name = state.case_name;
  action.transverse_load_sum = state.tables.transverse_load_sum;
  action.bar_count = state.bar_count;
  action.diagram_flag = state.diagram_flag;
  action.bar_end_actions = state.tables.bar_end_actions;
  write_case_number(state.io.action_file, state.case_number);
  write_action_record(state.io.action_file, action);

  write_case_stations(plo, state.tables, state.bar_count);
  plo.close();
  // Not hashed: the results write the file anew, whole, and a run that
  // stops before them has it read back for its manifest.
  if (OutputWrites* writes = state.io.outputs.writes_of(plo.path())) writes->forget();
}

}  // namespace

bool run_load_case(LoadingState& state) {
  const std::string name = state.io.data->read("(8A1)").chars(0, 8);
  if (name.compare(0, 4, "FIME") == 0) return false;
  state.case_name = name;

  clear_case(state);
  state.rea_name = side_file_name(state.case_name, kReaExtension);
  SequentialFile rea(kReaUnit, stage_side_file(state, state.rea_name, kReaUnit),
                     side_file_shown(state, state.rea_name));
  rea.report_writes_to(state.io.outputs.writes_of(rea.path()));
  rea.create();
  state.plo_name.assign(kFileNameWidth, ' ');
  state.tables.clear_station_tables();
  state.plo_name = side_file_name(state.case_name, kPloExtension);
  DirectFile plo(kPloUnit, stage_side_file(state, state.plo_name, kPloUnit),
                 side_file_shown(state, state.plo_name));
  // Emptied, not only reused: the records of a larger model written by an
  // earlier run would otherwise stay behind the ones of this case.
  plo.create(kLoadingStationBytes);
  write_case_heading(state);
  check_side_file_names(state);
  state.tables.clear_end_actions();

  run_command_loop(state);
  end_case(state, rea, plo);
  return true;
}

void end_loading_section(LoadingState& state) {
  // A repeated side-file name spoils the results of the earlier case even
  // when the last case is clean: stop the run as for an error there.
  if (state.side_name_clash && state.error_count == 0) state.error_count = 1;
  if (state.error_count != 0) return;
  state.case_number = 0;
  write_case_number(state.io.load_file, state.case_number);
  write_case_number(state.io.action_file, state.case_number);
  write_layout(state.report, "('1')");
}

bool is_load_command(const std::string& keyword) {
  const LoadCommand* command = find_load_command(keyword);
  return command != nullptr && command->run != nullptr;
}

const LoadCommand* find_load_command(const std::string& keyword) {
  for (const LoadCommand& command : kCommands) {
    if (keyword == command.keyword) return &command;
  }
  return nullptr;
}

}  // namespace grelha
