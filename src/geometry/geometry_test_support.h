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

namespace grelha {

inline std::string blanks(size_t n) { return std::string(n, ' '); }

// One card-image record built field by field: integers right-justified in
// 5 columns, reals (given as their text) in 10, after the 4-column label.
class Card {
 public:
  explicit Card(const std::string& label = "    ") : text_(label) {}
  Card& i(long value) { return field(std::to_string(value), 5); }
  Card& f(const std::string& value) { return field(value, 10); }
  Card& skip(size_t columns) { text_ += blanks(columns); return *this; }
  operator std::string() const { return text_ + "\n"; }

 private:
  Card& field(const std::string& value, size_t width) {
    text_ += blanks(width > value.size() ? width - value.size() : 0) + value;
    return *this;
  }
  std::string text_;
};

inline std::string operator+(const std::string& text, const Card& card) {
  return text + static_cast<std::string>(card);
}

// A title record: the keyword alone.
inline std::string title(const std::string& keyword) { return keyword + "\n"; }

// Splits what a unit received into its records (each ended by CR LF).
inline std::vector<std::string> records_of(const std::string& contents) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = contents.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(contents.substr(start, end - start));
  }
  if (start < contents.size()) lines.push_back(contents.substr(start));
  return lines;
}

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

  explicit GeometryRun(const std::string& body, int32_t diagrams_annulled = 0,
                       bool close = false)
      : text(body), data(text, 6, "TESTE.DAT") {
    state.report = &report;
    state.diagrams_annulled = diagrams_annulled;
    extents = pre_scan(data);
    data.rewind();
    create_node_and_bar_tables(state.tables, extents.node_count, extents.bar_count);
    end = run_geometry_commands(state, data, "GRELHA DE TESTE     ");
    if (close) {
      if (end == ReadingEnd::kFimg) counts = close_geometry(state, "GRELHA DE TESTE     ");
      write_consistency_box(state);
    }
  }

  std::vector<std::string> lines() const { return records_of(report.contents()); }

  // The echo lines of a section: the records that end with its keyword.
  std::vector<std::string> echoes(const std::string& ident) const {
    std::vector<std::string> found;
    for (const std::string& line : lines()) {
      if (line.size() >= 4 && line.compare(line.size() - 4, 4, ident) == 0 &&
          line.find("IDENT") == std::string::npos) {
        found.push_back(line);
      }
    }
    return found;
  }

  // The records that hold the text, in order.
  std::vector<std::string> lines_with(const std::string& piece) const {
    std::vector<std::string> found;
    for (const std::string& line : lines()) {
      if (line.find(piece) != std::string::npos) found.push_back(line);
    }
    return found;
  }

  const GeometryTables& t() const { return state.tables; }
};

// Node number of a node echo line (columns 5 to 8).
inline int echoed_number(const std::string& echo) { return std::stoi(echo.substr(4, 4)); }

}  // namespace grelha
