// The loading phase's state and its message counts.
#include "loading/loading_state.h"

#include <utility>

#include "run/check.h"

namespace grelha {

LoadingState::LoadingState(RunIo& io_in, const LoadingInput& input, GeometryModel model_in)
    : io(io_in),
      settings(input.settings),
      grid_name(input.model.grid_name),
      model(std::move(model_in)),
      node_count(input.model.node_count),
      bar_count(input.model.bar_count),
      report(io_in.unit(input.settings.report_unit)),
      tables(node_count, bar_count) {
  // The driver's sizes and the work file's are the same pre-scan's; the
  // case tables and the bar lookups are sized by the driver's.
  GRELHA_CHECK(model.header.node_count == node_count, "CG1.ARQ node count differs from the run's");
  GRELHA_CHECK(model.header.bar_count == bar_count, "CG1.ARQ bar count differs from the run's");
  GRELHA_CHECK(model.bars.size() == static_cast<size_t>(bar_count),
               "CG1.ARQ bar records differ from the run's bar count");
}

void report_error(LoadingState& state, LayoutText layout,
                  std::initializer_list<Value> values) {
  write_layout(state.report, layout, values);
  ++state.error_count;
}

void report_warning(LoadingState& state, LayoutText layout,
                    std::initializer_list<Value> values) {
  write_layout(state.report, layout, values);
  ++state.load_warning_count;
}

}  // namespace grelha
