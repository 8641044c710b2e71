// Counting and writing the messages of the geometry.
#include "geometry/geometry_state.h"

namespace grelha {

// Errors and warnings raise their counter in the state before the text goes to its report unit, so
// the totals do not depend on where, or whether, messages are printed.
void report_error(GeometryState& s, LayoutText layout, std::initializer_list<Value> values) {
  s.error_count += 1;
  write_layout(s.report, layout, values);
}

void report_warning(GeometryState& s, LayoutText layout,
                    std::initializer_list<Value> values) {
  s.warning_count += 1;
  write_layout(s.report, layout, values);
}

void report_line(GeometryState& s, LayoutText layout, std::initializer_list<Value> values) {
  write_layout(s.report, layout, values);
}

}  // namespace grelha
