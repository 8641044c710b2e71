// The loading phase's state and its message counts.
#include "loading/loading_state.h"

#include <cassert>
#include <utility>

namespace grelha {

LoadingState::LoadingState(RunIo& io_in, int32_t& error_count_in,
                           GeometryModel model_in, int32_t node_count_in,
                           int32_t bar_count_in)
    : io(io_in),
      error_count(error_count_in),
      model(std::move(model_in)),
      node_count(node_count_in),
      bar_count(bar_count_in),
      report(io_in.unit(model.header.report_unit)),
      tables(node_count_in, bar_count_in) {
  // The driver's sizes and the work file's are the same pre-scan's.
  assert(model.header.node_count == node_count);
  assert(model.header.bar_count == bar_count);
  assert(model.bars.size() == static_cast<size_t>(bar_count));
}

void report_error(LoadingState& state, std::string_view layout,
                  std::initializer_list<Value> values) {
  write_layout(state.report, layout, values);
  ++state.error_count;
}

void report_warning(LoadingState& state, std::string_view layout,
                    std::initializer_list<Value> values) {
  write_layout(state.report, layout, values);
  ++state.load_warning_count;
}

}  // namespace grelha
