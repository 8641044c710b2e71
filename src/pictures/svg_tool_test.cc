// The command grelha-svg run in-process: its usage, its complaints about
// the arguments, and its failures on a data file with geometry errors or
// side files that are missing or shared, none of which leaves a picture
// behind; and the files it writes when everything is there.
#include "pictures/svg_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "loading/side_file_names.h"
#include "run_files/grid_plan_reading.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xml_reader.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

// Runs the tool in-process and compares its status, output and error text with what is expected.
// The tests that need files work in a fresh scratch directory with relative names: beam_data is
// written as VIGA.DAT, write_side_files adds what an analysis would have left, and run_tool
// collects the result. That order is fixed, because write_side_files reads the grid back from
// VIGA.DAT. The failures are tables, one row per fault with its message.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

ToolRun run_tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  ToolRun r;
  r.status = run_svg_tool(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// A beam of two bars of 4 m on two supports, with the given load case
// headers.
std::string beam_data(const std::string& cases) {
  // `cases` must bring a FIMC line after each header; FIME is added here. Three nodes over 8 m
  // give the two bars of 4 m.
  return "PROJETO\nCLIENTE\nVIGA\n"
         "NOGL\n        1    3    1       0.0       0.0       8.0       0.0\n"
         "BARG\n        1    2    1    1    1    2    1    1    0\n"
         "PROP\n        1    1      0.12    0.0016    0.0032       0.4\n"
         "MATL\n        1   2.0E+07   8.0E+06      25.0   1.0E-05\n"
         "RES\n        1    1    1    0\n        3    1    0    0\n"
         "FIMG\n" +
         cases + "FIME\n";
}

// The side files of a finished run for the beam, as the analysis names
// them after the case.
void write_side_files(const std::string& case_name) {
  const GridReading grid = read_grid("VIGA.DAT");
  SequentialFile rea(12, trimmed_name(side_file_name(case_name, "REA")));
  rea.create();
  write_real_vector(rea, std::vector<float>(9, 0.0f));
  for (int n = 1; n <= 3; ++n) {
    // Nodes 1 and 3 are the supports and carry 40 each; node 2 between them has no support and
    // gets 0.
    write_resultant_record(rea, {n, n == 2 ? 0.0f : 40.0f, 0.0f, 0.0f});
  }
  rea.close();
  DirectFile plo(11, trimmed_name(side_file_name(case_name, "PLO")));
  plo.open(kResultStationBytes);
  for (int b = 1; b <= 2; ++b) {
    ResultStations s;
    // The length comes from the tool's own reading of the grid instead of being typed in, so the
    // side file agrees with the plan.
    s.length = grid.plan.bar(b).length;
    s.moment[10] = 80.0f;
    write_result_stations(plo, b, s);
  }
  plo.close();
}

// The marker has to occur in the text: the npos of a failed find plus the marker's length wraps
// round to a small offset, and the card would land there. With several occurrences the first
// counts.
std::string with_card_after(std::string text, const std::string& marker, const std::string& card) {
  return text.insert(text.find(marker) + marker.size(), card);
}

TEST(SvgTool, HelpShowsTheUsage) {
  const ToolRun r = run_tool({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Usage: grelha-svg [options] DATAFILE\n", 0), 0u);
  EXPECT_EQ(r.err, "");
}

TEST(SvgTool, BadArgumentsGiveOneLineTheUsageHintAndStatus2) {
  struct Row {
    std::vector<std::string> args;
    const char* message;
  };
  const Row rows[] = {
      {{}, "grelha-svg: no data file given"},
      {{"-x", "A.DAT"}, "grelha-svg: unknown option '-x'"},
      {{"A.DAT", "B.DAT"}, "grelha-svg: more than one data file: 'A.DAT' and 'B.DAT'"},
      {{"A.DAT", "--out"}, "grelha-svg: --out needs a directory"},
      {{"A.DAT", "--out="}, "grelha-svg: --out needs a directory"},
      {{"A.DAT", "--units"}, "grelha-svg: --units needs a force and a length such as kN,m"},
      {{"A.DAT", "--units=kN"},
       "grelha-svg: --units wants a force and a length such as kN,m (letters, digits, '.', '_' "
       "or '-'), not 'kN'"},
      {{"A.DAT", "--units", "kN,<m>"},
       "grelha-svg: --units wants a force and a length such as kN,m (letters, digits, '.', '_' "
       "or '-'), not 'kN,<m>'"},
      {{"A.DAT", "--bars", "z"},
       "grelha-svg: --bars wants all, x, y or prop= and property sets such as prop=1,2, not "
       "'z'"},
      {{"A.DAT", "--bars=prop=1,,2"},
       "grelha-svg: --bars wants all, x, y or prop= and property sets such as prop=1,2, not "
       "'prop=1,,2'"},
      {{"A.DAT", "--paper", "a5"}, "grelha-svg: --paper takes a4 or letter, not 'a5'"},
      {{"A.DAT", "--girders=1-5/x"},
       "grelha-svg: --girders takes auto or lines of bars such as 1-5/6-10, not '1-5/x'"},
  };
  for (const Row& row : rows) {
    const ToolRun r = run_tool(row.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string(row.message) +
                         "\nUsage: grelha-svg [options] DATAFILE; grelha-svg --help lists the "
                         "options.\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST(SvgTool, WritesTheGridAndThreeDiagramsPerCase) {
  ScratchDir dir;
  std::ofstream("VIGA.DAT") << beam_data("UNIFORME\nFIMC\nCASO 2\nFIMC\n");
  write_side_files("UNIFORME");
  write_side_files("CASO 2  ");
  const ToolRun r = run_tool({"VIGA.DAT", "--out", "pics/out"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // No listing: the pictures of the displacements, which come from it, are
  // left out, and a note says so.
  EXPECT_EQ(r.err,
            "grelha-svg: the run wrote no listing file VIGA.L (its listing went to the screen): "
            "the deflected shapes and the maps of the displacements, which come from it, are "
            "not drawn\n");
  std::set<std::string> written;
  for (const auto& e : fs::directory_iterator("pics/out")) {
    written.insert(e.path().filename().string());
    const testing::XmlNode root = testing::parsed(read_file(e.path()), e.path().string());
    EXPECT_EQ(testing::with_class(root, "bar").size(), 2u) << e.path();
    EXPECT_EQ(testing::with_class(root, "support").size(), 2u) << e.path();
  }
  EXPECT_EQ(written,
            (std::set<std::string>{"VIGA-grid.svg", "VIGA-UNIFORME-M.svg", "VIGA-UNIFORME-V.svg",
                                   "VIGA-UNIFORME-T.svg", "VIGA-CASO-M.svg", "VIGA-CASO-V.svg",
                                   "VIGA-CASO-T.svg"}));
}

// Without a manifest (a run of an earlier grelha) the listing file may be
// of another run or empty: the diagrams are drawn all the same, and a note
// says why the pictures of the displacements are not.
TEST(SvgTool, AListingThatIsNotTheRunsLeavesOutOnlyTheDisplacements) {
  ScratchDir dir;
  std::ofstream("VIGA.DAT") << beam_data("UNIFORME\nFIMC\n");
  write_side_files("UNIFORME");
  std::ofstream("VIGA.L").close();
  const ToolRun r = run_tool({"VIGA.DAT", "--out", "pics"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.rfind("grelha-svg: VIGA.L (unit 3): holds no results of load case UNIFORME", 0),
            0u)
      << r.err;
  EXPECT_NE(r.err.find(": the deflected shapes and the maps of the displacements are not drawn\n"),
            std::string::npos);
  EXPECT_TRUE(fs::exists("pics/VIGA-UNIFORME-M.svg"));
  EXPECT_FALSE(fs::exists("pics/VIGA-UNIFORME-W.svg"));
}

TEST(SvgTool, FailuresLeaveNoPictureBehind) {
  struct Row {
    const char* what;
    std::string data;
    std::vector<std::string> side_files;  // cases whose side files exist
    const char* message;
  };
  const Row rows[] = {
      {"no data file", "", {}, "NADA.DAT (unit 6): cannot open the data file"},
      {"geometry errors",  // a restraint on node 9 of a grid of 3 nodes
       with_card_after(beam_data("A\nFIMC\n"), "RES\n", "        9    1    1    1\n"),
       {},
       "VIGA.DAT (unit 6): the geometry has 1 error; run grelha on it with consistency reports "
       "to see them"},
      {"the second case not run",
       beam_data("A\nFIMC\nB\nFIMC\n"),
       {"A       "},
       "B.REA (unit 12): the side file is missing: run grelha on the data file first"},
      {"two cases, one pair of side files",
       beam_data("CASO 1\nFIMC\nCASO 2\nFIMC\n"),
       {"CASO 1  "},
       "VIGA.DAT (unit 6): load cases 1 and 2 share the side files CASO.REA and "
       "CASO.PLO"},
  };
  for (const Row& row : rows) {
    // A new directory per row, so that side files of one row cannot serve the next. In the row
    // where B was not run, A is complete: a tool that wrote while reading would leave A's pictures
    // behind.
    ScratchDir dir;
    // Empty data stands for no file at all, and the run then names NADA.DAT.
    if (!row.data.empty()) std::ofstream("VIGA.DAT") << row.data;
    for (const std::string& c : row.side_files) write_side_files(c);
    const ToolRun r = run_tool({row.data.empty() ? "NADA.DAT" : "VIGA.DAT", "--out", "pics"});
    EXPECT_EQ(r.status, 2) << row.what;
    EXPECT_EQ(r.err.rfind("grelha-svg: ", 0), 0u) << row.what;
    EXPECT_NE(r.err.find(row.message), std::string::npos) << row.what << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << row.what;
    // Not even the directory may exist, since it is made only after reading and drawing have
    // succeeded.
    EXPECT_FALSE(fs::exists("pics")) << row.what;
  }
}

}  // namespace
}  // namespace grelha
