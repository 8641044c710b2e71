// Record splitting.
#include "tests/support/records.h"

namespace grelha {

std::vector<std::string> records_of(const std::string& contents) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The search resumes past both end characters, so two CR LF in a row give an empty record.
  for (size_t end; (end = contents.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(contents.substr(start, end - start));
  }
  // Contents that end with CR LF leave start at the size, and no extra empty record is added.
  if (start < contents.size()) lines.push_back(contents.substr(start));
  return lines;
}

}  // namespace grelha
