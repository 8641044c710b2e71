// The loading phase: the model taken back from CG1.ARQ, the data file read
// again from its start up to "FIMG", then the load cases up to "FIME".
#include <cstdint>
#include <string>
#include <utility>

#include "geometry/geometry_file.h"
#include "loading/load_case.h"
#include "loading/loading_state.h"
#include "run/phases.h"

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

void loading_phase(RunIo& io, int32_t& error_count, int32_t node_count,
                   int32_t bar_count) {
  io.geometry_file.rewind();
  GeometryModel model = read_geometry_model(io.geometry_file);
  LoadingState state(io, error_count, std::move(model), node_count, bar_count);
  for (const BarRecord& bar : state.model.bars) {
    if (bar.bar_length <= 0.0f) state.diagram_flag = 1;
  }
  if (!skip_geometry_section(*io.data)) return;
  while (run_load_case(state)) {
  }
  end_loading_section(state);
}

}  // namespace grelha
