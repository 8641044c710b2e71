// Tests only: the geometry reading run over a data text held in memory,
// with the consistency output collected line by line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "geometry/command_loop.h"
#include "geometry/geometry_closing.h"
#include "geometry/pre_scan.h"
#include "run/output_unit.h"
#include "run/record_reader.h"
#include "tests/support/cards.h"
#include "tests/support/records.h"

namespace grelha {

// The geometry part of a data file (the sections after the grid name
// record, "FIMG" included) sized by the pre-scan and read a second time.
// With close set the closing checks and the box follow at "FIMG".
struct GeometryRun {
  OutputUnit report{3, "listing"};
  std::istringstream text;
  RecordReader data;
  GeometryState state;
  TableExtents extents;
  ReadingEnd end = ReadingEnd::kFimg;
  GeometryCounts counts;

  explicit GeometryRun(const std::string& body, int32_t diagrams_annulled = 0, bool close = false);

  std::vector<std::string> lines() const { return records_of(report.contents()); }

  // The echo lines of a section: the records that end with its keyword.
  std::vector<std::string> echoes(const std::string& ident) const;

  // The records that hold the text, in order.
  std::vector<std::string> lines_with(const std::string& piece) const;

  const GeometryTables& t() const { return state.tables; }
};

// Node number of a node echo line (columns 5 to 8).
inline int echoed_number(const std::string& echo) { return std::stoi(echo.substr(4, 4)); }

}  // namespace grelha
