// Cutting report lines into the fields of their layout.
#include "run_files/printed_fields.h"

#include <cstdio>
#include <cstdlib>

#include "run/layout.h"

namespace grelha {
namespace {

// Aborts instead of throwing a FatalError, since the mistake is in a layout of the program and not
// in a user's file. The view need not end in a null character, hence the printing by length.
[[noreturn]] void layout_fault(std::string_view layout) {
  std::fprintf(stderr, "printed fields: a text edit without a width and without its value in %.*s\n",
               static_cast<int>(layout.size()), layout.data());
  std::abort();
}

// The columns of the fields; an A edit without a width takes the length
// of its value, when the values are known (an origin column as wide as
// the longest origin of a table, its texts padded to that width).
struct ColumnWalk {
  std::string_view layout;
  const std::vector<Value>* values = nullptr;
  // Starts with one empty record so that records.back() is valid before any slash.
  std::vector<std::vector<FieldColumns>> records{{}};
  size_t column = 0;
  size_t value = 0;  // the value of the next data item
  bool sized_by_values = false;

  void items(const Layout& list) {
    for (const LayoutItem& item : list) {
      // A repeated group is walked anew each time, since its columns move on: 2(7X,E10.5) from
      // column 32 gives fields at 39 and 56.
      for (int r = 0; r < item.repeat; ++r) one(item);
    }
  }

  void one(const LayoutItem& item) {
    using Kind = LayoutItem::Kind;
    switch (item.kind) {
      case Kind::kSkip:
        column += static_cast<size_t>(item.width);
        return;
      case Kind::kLiteral:
        column += item.text.size();
        return;
      // A slash at the end leaves a record without fields, which stands for a blank line.
      case Kind::kSlash:
        records.emplace_back();
        column = 0;
        return;
      case Kind::kColon:
        return;
      case Kind::kGroup:
        items(item.items);
        return;
      case Kind::kInt:
      case Kind::kFixed:
      case Kind::kExponent:
      case Kind::kText: {
        size_t width = static_cast<size_t>(item.width);
        // The width can only come from the value this edit prints, which must exist and be text; a
        // text of 12 characters makes a field of 12 columns.
        if (item.width <= 0) {
          if (values == nullptr || value >= values->size() ||
              (*values)[value].kind() != Value::Kind::kText) {
            layout_fault(layout);
          }
          width = (*values)[value].as_text().size();
          sized_by_values = true;
        }
        // Counted for edits with a width too, and not reset by a slash, so that it stays in step
        // with the values.
        ++value;
        records.back().push_back({column, width, item.kind == Kind::kInt});
        column += width;
        return;
      }
    }
  }
};

// Strips only spaces and keeps those inside the text; a field of blanks becomes an empty string.
std::string without_blank_ends(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// `values` may be null only when every edit of the layout has its own width; otherwise the walk
// aborts.
ColumnWalk walked(std::string_view layout, const std::vector<Value>* values) {
  ColumnWalk walk;
  walk.layout = layout;
  walk.values = values;
  walk.items(parse_layout(layout));
  return walk;
}

bool sized_by_values(std::string_view layout) {
  for (const LayoutItem& item : parse_layout(layout)) {
    if (item.kind == LayoutItem::Kind::kText && item.width == 0) return true;
  }
  return false;
}

}  // namespace

std::vector<std::vector<FieldColumns>> layout_field_columns(LayoutText layout) {
  return walked(layout, nullptr).records;
}

std::vector<std::string> line_fields(std::string_view line,
                                     const std::vector<FieldColumns>& fields) {
  std::vector<std::string> texts;
  texts.reserve(fields.size());
  for (const FieldColumns& f : fields) {
    // substr throws when it starts past the end of the line, hence the test. A field that the line
    // cuts short gives what is there: columns 18 and 19 of a line of 19 characters give one
    // character.
    texts.push_back(f.first < line.size() ? without_blank_ends(line.substr(f.first, f.width))
                                          : std::string());
  }
  return texts;
}

FieldPrinter::FieldPrinter(LayoutText layout)
    : layout_(layout), sized_by_values_(sized_by_values(layout)) {
  // Columns that depend on the values cannot be found yet; columns_ then stays empty and each call
  // walks the layout again.
  if (!sized_by_values_) columns_ = layout_field_columns(layout);
}

std::vector<std::string> FieldPrinter::operator()(const std::vector<Value>& values) const {
  const std::vector<std::string> records = render_layout(layout_, values);
  // Rendering and walk use the same layout, so record r of one is cut by the columns of record r
  // of the other.
  const std::vector<std::vector<FieldColumns>> columns =
      sized_by_values_ ? walked(layout_, &values).records : columns_;
  std::vector<std::string> texts;
  // Stops at the shorter of the two lists. The fields of all records go into one flat list, so a
  // caller finds a field by its position among all the edits.
  for (size_t r = 0; r < records.size() && r < columns.size(); ++r) {
    for (std::string& t : line_fields(records[r], columns[r])) texts.push_back(std::move(t));
  }
  return texts;
}

std::vector<std::string> printed_fields(LayoutText layout, const std::vector<Value>& values) {
  return FieldPrinter(layout)(values);
}

std::string printed_real(LayoutText layout, float value) {
  // at(0) throws if the layout has no edit; with more than one, only the first field would be
  // returned.
  return printed_fields(layout, {value}).at(0);
}

}  // namespace grelha
