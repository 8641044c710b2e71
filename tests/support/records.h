// Tests only: what a unit received split into its records.
#pragma once

#include <string>
#include <vector>

namespace grelha {

// Splits what a unit received into its records (each ended by CR LF); a
// last piece without its CR LF is a record too.
std::vector<std::string> records_of(const std::string& contents);

}  // namespace grelha
