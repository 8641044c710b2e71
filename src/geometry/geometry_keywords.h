// The twelve keywords of the geometry part of the data file, in the order
// in which a title is compared with them.
#pragma once

#include <string_view>

namespace grelha {

enum class GeometryCommand {
  kNo, kNogl, kNogp, kBar, kBarg, kProp, kResg, kRes, kRot, kRotg, kMatl, kFimg,
  kUnknown,  // a title that is none of the twelve
};

// Exact comparison over the four columns: upper case, short keywords
// padded with blanks ("NO  ", "BAR ").
GeometryCommand find_geometry_command(std::string_view title);

// Columns 1 to 4 blank: a data record of the current section.
inline bool is_blank_label(std::string_view label) {
  return label.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace grelha
