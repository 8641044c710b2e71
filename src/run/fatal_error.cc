// The one-line text of a failure outside the data.
#include "run/fatal_error.h"

namespace grelha {

void fatal(int unit, std::string_view file, long record, std::string_view what) {
  std::string message(file);
  message += " (unit " + std::to_string(unit) + ")";
  if (record > 0) message += ", record " + std::to_string(record);
  message += ": ";
  message += what;
  throw FatalError(message);
}

}  // namespace grelha
