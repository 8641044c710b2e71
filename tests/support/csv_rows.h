// Tests only: a CSV table of a tool read back by column name, one map a
// row, each row checked to have the heading's fields and no CR; and a
// numeric field of a row.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace grelha::testing {

using CsvRow = std::map<std::string, std::string>;

inline std::vector<CsvRow> read_csv(const std::filesystem::path& path, char separator = ',') {
  std::istringstream in(read_file(path));
  std::string line;
  std::vector<std::string> heading;
  std::vector<CsvRow> rows;
  while (std::getline(in, line)) {
    EXPECT_EQ(line.find('\r'), std::string::npos);
    std::vector<std::string> fields;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, separator)) fields.push_back(field);
    if (heading.empty()) {
      heading = fields;
      continue;
    }
    EXPECT_EQ(fields.size(), heading.size()) << line;
    CsvRow row;
    for (size_t k = 0; k < fields.size() && k < heading.size(); ++k) row[heading[k]] = fields[k];
    rows.push_back(row);
  }
  return rows;
}

inline double number(const CsvRow& row, const std::string& column) {
  const auto it = row.find(column);
  EXPECT_NE(it, row.end()) << column;
  return it == row.end() ? 0.0 : std::strtod(it->second.c_str(), nullptr);
}

}  // namespace grelha::testing
