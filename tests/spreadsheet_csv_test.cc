// The CSV tables with the decimal comma as the engineer's spreadsheet reads
// them: read back by a strict parser (semicolons, decimal commas, every
// number whole) and by LibreOffice Calc in headless mode with a filter of
// Brazilian Portuguese, as a spreadsheet set to it opens a .csv file: every
// number a number, with the very 4-byte value of the point tables.  The
// point tables read with the same filter do not come back as numbers,
// which shows the filter's locale at work.  Skipped, with a message, where
// LibreOffice is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/run_harness.h"
#include "tests/support/results_test_files.h"
#include "tests/support/xml_reader.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;
using Table = std::vector<std::vector<std::string>>;

const char* const kTables[] = {"displacements", "end-forces", "resultants", "forces-along-bars"};

// The columns that hold texts; every other one holds numbers.
bool text_column(const std::string& heading) { return heading == "end" || heading == "supported"; }

// A file of lines ended by LF, split at `separator`; no field is quoted.
Table split_table(const std::string& text, char separator) {
  Table rows;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    EXPECT_NE(end, std::string::npos) << "a last line without LF";
    const std::string line = text.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\""), std::string::npos) << line;
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t at; (at = line.find(separator, from)) != std::string::npos; from = at + 1) {
      fields.push_back(line.substr(from, at - from));
    }
    fields.push_back(line.substr(from));
    rows.push_back(fields);
    start = end + 1;
  }
  return rows;
}

// A number of the decimal-comma form, read strictly: the whole field, a
// comma as its only decimal mark.
float strict_comma_number(const std::string& field) {
  static const std::regex form("-?[0-9]+(,[0-9]+)?(e[+-][0-9]+)?");
  EXPECT_TRUE(std::regex_match(field, form)) << "'" << field << "'";
  std::string c = field;
  for (char& ch : c) {
    if (ch == ',') ch = '.';
  }
  char* end = nullptr;
  const float v = std::strtof(c.c_str(), &end);
  EXPECT_EQ(*end, '\0') << field;
  return v;
}

// The cells of the first sheet of a flat ODS file: per row, the value
// type and the value (office:value of a number, the text of a string),
// repeated cells spread out, empty trailing cells left out.
struct Cell {
  std::string type;
  std::string value;
};
std::vector<std::vector<Cell>> sheet_cells(const std::string& fods) {
  XmlReader reader(fods);
  const std::optional<XmlNode> root = reader.parse();
  EXPECT_TRUE(root) << reader.error();
  std::vector<std::vector<Cell>> rows;
  if (!root) return rows;
  std::function<void(const XmlNode&)> walk = [&](const XmlNode& n) {
    if (n.name == "table:table-row") {
      std::vector<Cell> row;
      for (const XmlNode& c : n.children) {
        if (c.name != "table:table-cell") continue;
        Cell cell{c.attribute("office:value-type"), c.attribute("office:value")};
        if (cell.type == "string") {
          for (const XmlNode& p : c.children) cell.value += p.text;
        }
        const std::string repeated = c.attribute("table:number-columns-repeated");
        const long times = repeated.empty() ? 1 : std::strtol(repeated.c_str(), nullptr, 10);
        if (cell.type.empty()) continue;  // the empty rest of the row
        for (long k = 0; k < times; ++k) row.push_back(cell);
      }
      if (!row.empty()) rows.push_back(row);
      return;
    }
    for (const XmlNode& c : n.children) walk(c);
  };
  walk(*root);
  return rows;
}

// LibreOffice Calc, headless, reading each file as a CSV file of
// Brazilian Portuguese (language 1046) in UTF-8 (76) from its first line,
// fields separated by `separator`, and writing it as flat ODS into out.
bool convert(const std::vector<std::string>& files, char separator, const std::string& out) {
  std::string command = "soffice -env:UserInstallation=file://" +
                        (fs::current_path() / "lo-profile").string() +
                        " --headless --infilter=CSV:" + std::to_string(int(separator)) +
                        ",34,76,1,,1046 --convert-to fods --outdir " + shell_quoted(out);
  for (const std::string& f : files) command += " " + shell_quoted(f);
  return std::system((command + " > soffice.log 2>&1").c_str()) == 0;
}

TEST(SpreadsheetCsv, EveryNumberOfTheDecimalCommaTablesIsANumberInAPortugueseSpreadsheet) {
  if (std::system("command -v soffice > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "LibreOffice (soffice) is not installed: apt-get install "
                    "libreoffice-calc-nogui to read the CSV tables as a spreadsheet does";
  }
  ScratchDir dir;
  fs::create_directories("comma");
  fs::create_directories("point");
  for (const char* d : {"comma", "point"}) {
    write_file(fs::path(d) / "PONTE.DAT", read_file(fs::path(GRELHA_EXAMPLES) / "PONTE.DAT"));
  }
  ASSERT_EQ(
      run_grelha_args({"--quiet", "--csv-comma", "--units", "kN,m", "comma/PONTE.DAT"}).status, 0);
  ASSERT_EQ(run_grelha_args({"--quiet", "--csv", "point/PONTE.DAT"}).status, 0);

  std::vector<std::string> comma_files, point_files;
  for (const char* t : kTables) {
    comma_files.push_back("comma/PONTE-TREM-" + std::string(t) + ".csv");
    point_files.push_back("point/PONTE-TREM-" + std::string(t) + ".csv");
  }
  ASSERT_TRUE(convert(comma_files, ';', "comma-ods")) << read_file("soffice.log");
  ASSERT_TRUE(convert(point_files, ',', "point-ods")) << read_file("soffice.log");

  size_t numbers = 0, misread_points = 0;
  for (size_t k = 0; k < comma_files.size(); ++k) {
    SCOPED_TRACE(comma_files[k]);
    const Table comma = split_table(read_file(comma_files[k]), ';');
    const Table point = read_csv(point_files[k]);
    ASSERT_EQ(comma.size(), point.size());
    const std::string ods = fs::path(comma_files[k]).stem().string() + ".fods";
    const auto cells = sheet_cells(read_file(fs::path("comma-ods") / ods));
    const auto point_cells = sheet_cells(read_file(fs::path("point-ods") / ods));
    ASSERT_EQ(cells.size(), comma.size());
    // The headings, with their units, are texts.
    for (size_t c = 0; c < comma[0].size(); ++c) {
      ASSERT_EQ(cells[0].at(c).type, "string");
      EXPECT_EQ(cells[0][c].value, comma[0][c]);
      const std::string bare = comma[0][c].substr(0, comma[0][c].find(" ["));
      EXPECT_EQ(bare, point[0].at(c));
    }
    for (size_t r = 1; r < comma.size(); ++r) {
      ASSERT_EQ(comma[r].size(), point[r].size()) << r;
      ASSERT_EQ(cells[r].size(), comma[r].size()) << r;
      for (size_t c = 0; c < comma[r].size(); ++c) {
        if (text_column(point[0][c])) {
          EXPECT_EQ(comma[r][c], point[r][c]);
          EXPECT_EQ(cells[r][c].type, "string");
          EXPECT_EQ(cells[r][c].value, point[r][c]);
          continue;
        }
        const float expected = csv_float(point[r][c]);
        EXPECT_EQ(float_bits(strict_comma_number(comma[r][c])), float_bits(expected))
            << r << " " << c << " " << comma[r][c];
        ASSERT_EQ(cells[r][c].type, "float") << r << " " << c << " " << comma[r][c];
        const double read = std::strtod(cells[r][c].value.c_str(), nullptr);
        EXPECT_EQ(float_bits(static_cast<float>(read)), float_bits(expected))
            << r << " " << c << " " << comma[r][c] << " read as " << cells[r][c].value;
        ++numbers;
        // The point table in the same spreadsheet: a fraction such as
        // 45.625 is text, or another number.
        const std::vector<Cell>& pr = point_cells.at(r);
        const bool same = c < pr.size() && pr[c].type == "float" &&
                          static_cast<float>(std::strtod(pr[c].value.c_str(), nullptr)) == expected;
        if (!same) ++misread_points;
      }
    }
  }
  EXPECT_GT(numbers, 500u);
  EXPECT_GT(misread_points, numbers / 2) << "the filter does not read as Portuguese does";
}

}  // namespace
}  // namespace grelha::testing
