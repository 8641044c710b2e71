// The geometry reading of the tests over a text in memory.
#include "tests/support/geometry_run.h"

namespace grelha {

GeometryRun::GeometryRun(const std::string& body, int32_t diagrams_annulled, bool close)
    : text(body), data(text, 6, "TESTE.DAT") {
  // The state keeps a pointer to this object's own report, so the two must live together.
  state.report = &report;
  state.diagrams_annulled = diagrams_annulled;
  extents = pre_scan(data);
  // The pre-scan has read through the text to count nodes and bars; the commands need it from the
  // start again, with the tables already created from those counts.
  data.rewind();
  create_node_and_bar_tables(state.tables, extents.node_count, extents.bar_count);
  end = run_geometry_commands(state, data, "GRELHA DE TESTE     ");
  if (close) {
    // A reading that ends otherwise leaves the counts at their defaults, but the box is still
    // written.
    if (end == ReadingEnd::kFimg) counts = close_geometry(state, "GRELHA DE TESTE     ");
    write_consistency_box(state);
  }
}

std::vector<std::string> GeometryRun::echoes(const std::string& ident) const {
  std::vector<std::string> found;
  for (const std::string& line : lines()) {
    // The length test comes first because size() - 4 would wrap round on a shorter line. The
    // keyword must be exactly four characters to match, and a line with "IDENT" in it is left out
    // even if it ends with the keyword.
    if (line.size() >= 4 && line.compare(line.size() - 4, 4, ident) == 0 &&
        line.find("IDENT") == std::string::npos) {
      found.push_back(line);
    }
  }
  return found;
}

std::vector<std::string> GeometryRun::lines_with(const std::string& piece) const {
  std::vector<std::string> found;
  for (const std::string& line : lines()) {
    if (line.find(piece) != std::string::npos) found.push_back(line);
  }
  return found;
}

}  // namespace grelha
