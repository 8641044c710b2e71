// Reading the data records of a section up to the next keyword record.
#include "run/data_section.h"

namespace grelha {

DataSection::DataSection(RecordReader& data, LayoutText layout)
    : data_(data), layout_(layout) {}

std::optional<Fields> DataSection::next() {
  Fields f = data_.read(layout_);
  const std::string& label = f.a(0);
  if (label.find_first_not_of(' ') != std::string::npos) {
    next_keyword_ = label;
    return std::nullopt;
  }
  return f;
}

Fields DataSection::next_unlabelled() { return data_.read(layout_); }

void DataSection::read_keyword_after_end() { next_keyword_ = data_.read("(A4)").a(0); }

}  // namespace grelha
