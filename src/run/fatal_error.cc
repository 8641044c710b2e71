// The one-line text of a failure outside the data.
#include "run/fatal_error.h"

#include <ostream>

namespace grelha {

// File names and field texts come from the user's typing and the data
// file: a NUL would cut the message short where it is printed, a tab, a CR
// or another control byte would garble or hide it.  Such bytes are written
// as C escapes, so that the diagnostic is always one printable line.
std::string visible(std::string_view s) {
  std::string out;
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7f) {
      out += hex_escape(u);
    } else {
      out += c;
    }
  }
  return out;
}

std::string hex_escape(unsigned char byte) {
  static const char kHex[] = "0123456789abcdef";
  return {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
}

void fatal(int unit, std::string_view file, long record, std::string_view what) {
  std::string message = visible(file);
  if (unit > 0) message += " (unit " + std::to_string(unit) + ")";  // memory has none
  if (record > 0) message += ", record " + std::to_string(record);
  message += ": ";
  message += visible(what);
  throw FatalError(message);
}

int report_fatal(std::ostream& err, std::string_view program, std::string_view text) {
  err << program << ": " << text << '\n';
  err.flush();
  return kFatalStatus;
}

}  // namespace grelha
