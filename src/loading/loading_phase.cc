// The loading phase: the model taken back from CG1.ARQ, the data file read
// again from its start up to "FIMG", then the load cases up to "FIME".
#include "loading/loading_phase.h"

#include <string>
#include <utility>

#include "geometry/geometry_file.h"
#include "loading/load_case.h"
#include "loading/loading_state.h"

namespace grelha {
namespace {

// Skips the data file up to the record "FIMG" (columns 1 to 4 only, so a
// heading record beginning with FIMG ends the geometry as well).  False
// when the file ends first.
bool skip_geometry_section(RecordReader& data) {
  data.rewind();
  std::string line;
  while (data.read_line(line)) {
    line.resize(4, ' ');
    if (line == "FIMG") return true;
  }
  return false;
}

}  // namespace

LoadingOutcome loading_phase(RunIo& io, const LoadingInput& input) {
  io.geometry_file.rewind();
  GeometryModel model = read_geometry_model(io.geometry_file);
  LoadingState state(io, input, std::move(model));
  for (const BarRecord& bar : state.model.bars) {
    if (bar.bar_length <= 0.0f) state.diagram_flag = 1;
  }
  LoadingOutcome outcome;
  if (!skip_geometry_section(*io.data)) return outcome;
  while (run_load_case(state)) {
    outcome.cases.push_back(CaseOutcome{state.case_number, state.case_name, state.error_count,
                                        state.load_warning_count});
  }
  end_loading_section(state);
  outcome.side_name_clash = state.side_name_clash;
  outcome.error_count = state.error_count;
  return outcome;
}

}  // namespace grelha
