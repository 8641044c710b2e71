// Reading the result reports back from a listing: a listing written with
// the result layouts is read back text for text, with or without the
// equilibrium check and the forces along bars, with bar numbers too wide
// for their field; a listing without the case, of another grid, or cut
// short is fatal and says so.
#include "run_files/listing_results.h"

#include <gtest/gtest.h>

#include "results/report_layouts.h"
#include "run/fatal_error.h"
#include "run/layout_writer.h"

namespace grelha {
namespace {

constexpr const char* kGrid = "GRADE               ";

void add(std::string& text, LayoutText layout, const std::vector<Value>& values = {}) {
  for (const std::string& r : render_layout(layout, values)) text += r + "\r\n";
}

// The results of a case of two nodes and one bar as the results phase
// writes them; the station lines of bar `station_bar` when it is not 0.
std::string case_listing(const std::string& name, bool equilibrium, int station_bar,
                         const char* grid = kGrid) {
  std::string t;
  add(t, kCaseHeading, {Value::chars(name), grid});
  add(t, kDisplacementHeading);
  add(t, kDisplacementLine, {1, 0.0f, 0.0f, 0.001f});
  add(t, kDisplacementLine, {2, -0.0123456f, 0.0f, -0.0001f});
  add(t, kEndForcesHeading);
  add(t, kEndForcesLines, {1, 1, 10.0f, -0.0001f, 0.5f, 2, 10.0f, 40.0f, 0.5f});
  add(t, kResultantHeading);
  add(t, kResultantLine, {1, -10.0f, 0.0f, 0.0f});
  add(t, kResultantLine, {2, 0.0f, 0.0f, 0.0f});
  if (equilibrium) add(t, kEquilibriumCheck, {10.0f, -10.0f, 0.0f});
  if (station_bar != 0) {
    add(t, kStationsHeading);
    add(t, "(' ')");
    for (int k = 0; k < 11; ++k) {
      add(t, kStationLine, {station_bar, k, 10.0f, 4.0f * static_cast<float>(k), 0.5f});
    }
  }
  add(t, "(/)");
  return t;
}

std::vector<PrintedCase> parse(const std::string& text, const std::vector<std::string>& cases) {
  return parse_listing_results(text, "GRADE.L", cases, kGrid, 2, 1);
}

std::string fatal_message(const std::string& text, const std::vector<std::string>& cases) {
  try {
    parse(text, cases);
  } catch (const FatalError& e) {
    return e.what();
  }
  return "";
}

TEST(ListingResults, EveryTableOfEveryCaseTextForText) {
  const std::string text =
      "banner\r\n" + case_listing("CASO1   ", true, 1) + case_listing("CASO2   ", false, 0);
  const std::vector<PrintedCase> cases = parse(text, {"CASO1   ", "CASO2   "});
  ASSERT_EQ(cases.size(), 2u);
  const PrintedCase& c = cases[0];
  EXPECT_EQ(c.case_name, "CASO1   ");
  ASSERT_EQ(c.displacements.size(), 2u);
  EXPECT_EQ(c.displacements[1],
            (std::array<std::string, 3>{"-0.0123456", "0.0000000", "-0.0001000"}));
  ASSERT_EQ(c.end_forces.size(), 1u);
  EXPECT_EQ(c.end_forces[0],
            (std::array<std::string, 6>{"10.000", "-0.000", "0.500", "10.000", "40.000", "0.500"}));
  ASSERT_EQ(c.resultants.size(), 2u);
  EXPECT_EQ(c.resultants[0][0], "-10.000");
  ASSERT_TRUE(c.has_equilibrium);
  EXPECT_EQ(c.equilibrium, (std::array<std::string, 3>{"10.000", "-10.000", "0.0000000"}));
  ASSERT_EQ(c.stations.size(), 1u);
  EXPECT_EQ(c.stations[0].bar, 1);
  EXPECT_EQ(c.stations[0].values[10][1], "40.000");
  // The line numbers name the records for the messages.
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> v;
    for (size_t s = 0, e; (e = text.find("\r\n", s)) != std::string::npos; s = e + 2)
      v.push_back(text.substr(s, e - s));
    return v;
  }();
  EXPECT_EQ(lines.at(static_cast<size_t>(c.resultants_record - 1)).find("-10.000"), 23u);
  EXPECT_NE(lines.at(static_cast<size_t>(c.equilibrium_record - 1)).find("REACOES"),
            std::string::npos);

  EXPECT_FALSE(cases[1].has_equilibrium);
  EXPECT_TRUE(cases[1].stations.empty());
}

TEST(ListingResults, ABarNumberTooWideForItsFieldRunsIntoTheBlanksBeforeIt) {
  std::string text = case_listing("CASO1   ", true, 1);
  // Bar 12345 written over the blanks before its four columns.
  for (size_t p = text.find("\r\n        1          "); p != std::string::npos;
       p = text.find("\r\n        1          ", p + 1)) {
    text.replace(p + 2, 9, "    12345");
  }
  const std::vector<PrintedCase> cases = parse(text, {"CASO1   "});
  ASSERT_EQ(cases[0].stations.size(), 1u);
  EXPECT_EQ(cases[0].stations[0].bar, 12345);
}

TEST(ListingResults, AListingThatDoesNotHoldTheResultsIsFatal) {
  struct Row {
    const char* what;
    std::string text;
    const char* message;
  };
  const std::string whole = case_listing("CASO1   ", true, 1);
  const Row rows[] = {
      {"empty (the listing on the screen)", "",
       "GRADE.L (unit 3): holds no results of load case CASO1: the report needs the listing of "
       "a finished run in its file"},
      {"another case", case_listing("OUTRO   ", true, 1), "holds no results of load case CASO1"},
      {"another grid", case_listing("CASO1   ", true, 1, "OUTRA GRADE         "),
       "holds no results of load case CASO1"},
      {"cut short", whole.substr(0, whole.rfind("\r\n", whole.find("RESULTANTES")) + 2),
       "the listing ends in the middle of the results: not the listing of a finished run"},
      {"a node missing",
       [&] {
         std::string t = whole;
         const size_t p = t.rfind("\r\n", t.find("-0.0123456"));
         t.erase(p, t.find("\r\n", p + 2) - p);
         return t;
       }(),
       "no line of displacements of node 2 here"},
  };
  for (const Row& row : rows) {
    EXPECT_NE(fatal_message(row.text, {"CASO1   "}).find(row.message), std::string::npos)
        << row.what << ": " << fatal_message(row.text, {"CASO1   "});
  }
}

}  // namespace
}  // namespace grelha
