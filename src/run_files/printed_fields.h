// Values as the listing prints them: the fields of a report line cut at the
// columns of its layout's edits, whether the line is rendered here from
// values by the program's own layout writer or read back from a listing
// file.  One layout, both ways, so that a page and the listing never
// disagree on a digit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "run/layout_text.h"
#include "run/layout_writer.h"

namespace grelha {

// The columns of one edit (Iw, Fw.d, Ew.d, Aw) in its record, from 0.
struct FieldColumns {
  size_t first = 0;
  size_t width = 0;
  bool integer = false;  // an Iw edit
};

// The edits of each record of a layout, in order; a '/' starts the next
// record.  A layout with an edit of no width is a programming error.
std::vector<std::vector<FieldColumns>> layout_field_columns(LayoutText layout);

// The text of each field of a line, blanks at either end removed.  A line
// shorter than a field reads as blanks there.
std::vector<std::string> line_fields(std::string_view line,
                                     const std::vector<FieldColumns>& fields);

// The values rendered by the layout and cut into their fields, record after
// record: printed_fields("(4X,I4,F11.3)", {7, 1.5f}) gives {"7", "1.500"}.
std::vector<std::string> printed_fields(LayoutText layout, const std::vector<Value>& values);

// The same for many lines of one layout, its columns found once.
class FieldPrinter {
 public:
  explicit FieldPrinter(LayoutText layout);
  std::vector<std::string> operator()(const std::vector<Value>& values) const;

 private:
  LayoutText layout_;
  bool sized_by_values_;  // an A edit without a width: the columns of each line's values
  std::vector<std::vector<FieldColumns>> columns_;
};

// One real with a layout of one edit of the listing ("(F11.3)", "(E10.5)"), as printed
// there, without the blanks before it.
std::string printed_real(LayoutText layout, float value);

}  // namespace grelha
