// Cutting report lines into the fields of their layout.
#include "run_files/printed_fields.h"

#include <cstdio>
#include <cstdlib>

#include "run/layout.h"

namespace grelha {
namespace {

[[noreturn]] void layout_fault(std::string_view layout) {
  std::fprintf(stderr, "printed fields: an edit without a width in %.*s\n",
               static_cast<int>(layout.size()), layout.data());
  std::abort();
}

struct ColumnWalk {
  std::string_view layout;
  std::vector<std::vector<FieldColumns>> records{{}};
  size_t column = 0;

  void items(const Layout& list) {
    for (const LayoutItem& item : list) {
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
      case Kind::kText:
        if (item.width <= 0) layout_fault(layout);
        records.back().push_back(
            {column, static_cast<size_t>(item.width), item.kind == Kind::kInt});
        column += static_cast<size_t>(item.width);
        return;
    }
  }
};

std::string without_blank_ends(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::vector<std::vector<FieldColumns>> layout_field_columns(std::string_view layout) {
  ColumnWalk walk;
  walk.layout = layout;
  walk.items(parse_layout(layout));
  return walk.records;
}

std::vector<std::string> line_fields(std::string_view line,
                                     const std::vector<FieldColumns>& fields) {
  std::vector<std::string> texts;
  texts.reserve(fields.size());
  for (const FieldColumns& f : fields) {
    texts.push_back(f.first < line.size() ? without_blank_ends(line.substr(f.first, f.width))
                                          : std::string());
  }
  return texts;
}

FieldPrinter::FieldPrinter(std::string_view layout)
    : layout_(layout), columns_(layout_field_columns(layout)) {}

std::vector<std::string> FieldPrinter::operator()(const std::vector<Value>& values) const {
  const std::vector<std::string> records = render_layout(layout_, values);
  std::vector<std::string> texts;
  for (size_t r = 0; r < records.size() && r < columns_.size(); ++r) {
    for (std::string& t : line_fields(records[r], columns_[r])) texts.push_back(std::move(t));
  }
  return texts;
}

std::vector<std::string> printed_fields(std::string_view layout, const std::vector<Value>& values) {
  return FieldPrinter(layout)(values);
}

std::string printed_real(std::string_view edit, float value) {
  const std::string layout = "(" + std::string(edit) + ")";
  return printed_fields(layout, {value}).at(0);
}

}  // namespace grelha
