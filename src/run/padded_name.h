// File names as the data and the dialogue hold them: blank-padded to the
// width of their field.
#pragma once

#include <string>

namespace grelha {

// The name without its blank padding, as a path to open.
std::string trimmed_name(const std::string& padded);

}  // namespace grelha
