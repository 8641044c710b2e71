// Values and texts as the pictures write them: a text of the data file
// without its blank padding, a force or moment with the three decimals of
// the listing.
#pragma once

#include <string>
#include <string_view>

namespace grelha {

// A text of the data file without its blank padding at either end.
std::string trimmed_text(std::string_view text);

// A force or moment with three decimals, "0.000" for a negative zero.
std::string format_value(double value);

}  // namespace grelha
