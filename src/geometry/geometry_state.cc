// Counting and writing the messages of the geometry, reading the data
// records of a section.
#include "geometry/geometry_state.h"

#include "geometry/geometry_keywords.h"

namespace grelha {

void report_error(GeometryState& s, std::string_view layout,
                  std::initializer_list<Value> values) {
  s.error_count += 1;
  write_layout(s.report, layout, values);
}

void report_warning(GeometryState& s, std::string_view layout,
                    std::initializer_list<Value> values) {
  s.warning_count += 1;
  write_layout(s.report, layout, values);
}

void report_line(GeometryState& s, std::string_view layout,
                 std::initializer_list<Value> values) {
  write_layout(s.report, layout, values);
}

std::optional<Fields> next_data_record(GeometryState& s, RecordReader& data,
                                       std::string_view layout) {
  Fields f = data.read(layout);
  if (!is_blank_label(f.a(0))) {
    s.title = f.a(0);
    return std::nullopt;
  }
  return f;
}

}  // namespace grelha
