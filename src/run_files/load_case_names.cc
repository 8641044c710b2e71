// Walking the loading section for the names of its cases.
#include "run_files/load_case_names.h"

#include "loading/load_case.h"

namespace grelha {
namespace {

std::string next_label(RecordReader& data) { return data.read("(A4)").a(0); }

// From just after a case header to the end of the case: "FIMC", or a
// keyword outside the table, which the loading phase also takes as the end.
// The data records of a command are the records with columns 1 to 4 blank;
// within "TPTG" a record "FIM " ends the command and a keyword record
// follows.
void skip_case_commands(RecordReader& data) {
  std::string keyword = next_label(data);
  while (is_load_command(keyword)) {
    const bool tptg = keyword == "TPTG";
    std::string label;
    do {
      label = next_label(data);
    } while (label == "    ");
    keyword = (tptg && label == "FIM ") ? next_label(data) : label;
  }
}

}  // namespace

std::vector<std::string> read_load_case_names(RecordReader& data) {
  data.rewind();
  while (next_label(data) != "FIMG") {
  }
  std::vector<std::string> names;
  for (;;) {
    const std::string name = data.read("(8A1)").chars(0, 8);
    if (name.compare(0, 4, "FIME") == 0) break;
    names.push_back(name);
    skip_case_commands(data);
  }
  return names;
}

}  // namespace grelha
