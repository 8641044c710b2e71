// Every layout text of src/ checked before a user runs it: the census of
// the sources (tests/support/layout_census.h) finds no malformed layout and
// nothing it cannot follow, and it does find what it is there to find, on
// small sources with one fault each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/layout_census.h"
#include "tests/support/scratch_dir.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

// The program's sources: every .h and .cc of src/ but the unit tests,
// whose layouts no user runs.
std::vector<SourceText> program_sources() {
  std::vector<SourceText> sources;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(GRELHA_SOURCE_DIR "/src")) {
    const std::string name = e.path().string();
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cc")) continue;
    if (name.size() > 8 && name.compare(name.size() - 8, 8, "_test.cc") == 0) continue;
    sources.push_back({name, read_file(e.path())});
  }
  return sources;
}

std::string listed(const LayoutCensus& c) {
  std::string text;
  for (const CensusProblem& p : c.problems) {
    text += p.file + ":" + std::to_string(p.line) + ": " + p.what + "\n";
  }
  return text;
}

TEST(LayoutCensus, EveryLayoutOfTheProgramIsWellFormedAndTraced) {
  const LayoutCensus c = take_layout_census(program_sources());
  EXPECT_EQ(listed(c), "");
  // The census reads the sources as they are: the takers it must know,
  // and the layouts of the reports, are there.
  for (const char* taker : {"write_layout", "write_prompt", "render_layout", "report_line",
                            "report_error", "report_warning", "decode_record", "read",
                            "DataSection", "printed_fields", "FieldPrinter", "LineShape"}) {
    EXPECT_EQ(c.takers.count(taker), 1u) << taker;
  }
  EXPECT_GT(c.checked_literals, 150u);
}

// One fault per source; the census names its line.
TEST(LayoutCensus, FindsWhatCouldEndARun) {
  const std::string header =
      "#include \"run/layout_writer.h\"\n"
      "void write_layout(OutputUnit* out, LayoutText layout, std::initializer_list<Value> v);\n";
  const struct {
    const char* fault;
    std::string source;
    std::string problem;  // a part of the line the census writes, "" for none
  } cases[] = {
      {"a malformed literal", "void f(OutputUnit* u) {\n  write_layout(u, \"(4X,I4\", {1});\n}\n",
       "malformed layout (4X,I4 handed to write_layout at character 7: closing parenthesis "
       "missing"},
      {"a malformed literal in two parts",
       "void f(OutputUnit* u) {\n  write_layout(u,\n    \"(4X,\" \"I0)\", {1});\n}\n",
       "malformed layout (4X,I0) handed to write_layout at character 7: a width of zero"},
      {"a new wrapper called with a malformed literal",
       "void shout(int n, LayoutText layout) { write_layout(nullptr, layout, {n}); }\n"
       "void f() { shout(3, \"(Q5)\"); }\n",
       "handed to shout"},
      {"a layout made at run time",
       "void f(const std::string& w) { write_layout(nullptr, LayoutText::unchecked(w)); }\n",
       "a layout made at run time"},
      {"a LayoutText variable", "void f() {\n  LayoutText l = \"(I5)\";\n}\n",
       "a LayoutText variable that is not constexpr"},
      {"a lambda that takes a layout",
       "void f() { auto g = [](LayoutText layout) { write_layout(nullptr, layout); }; }\n",
       "a LayoutText parameter without a name to call it by"},
      {"a table built at run time",
       "struct Row {\n  int n;\n  LayoutText layout;\n};\n"
       "void f(int n) { const Row row{n, \"(I5)\"}; }\n",
       "Row holds a LayoutText and is made at run time"},
      {"a vector of layouts", "std::vector<LayoutText> all;\n", "in a template argument"},
      {"a malformed row of a braced list", "void f() { g({\"(2I5)\", \"(F10)\"}); }\n",
       "malformed layout (F10) handed to a braced list"},
      {"a constant, a table and well-formed calls",
       "constexpr LayoutText kLine = \"(4X,I4)\";\n"
       "struct Row {\n  const char* name;\n  LayoutText layout;\n};\n"
       "constexpr Row kRows[] = {{\"A\", \"(I5)\"}, {\"B\", {}}};\n"
       "void f(OutputUnit* u, const Row& r) {\n"
       "  write_layout(u, kLine, {1});\n  write_layout(u, r.layout, {2});\n"
       "  write_layout(u, \"(/,5X,'IT''S',\" \"I4)\", {3});\n}\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const LayoutCensus census = take_layout_census({{"x.cc", header + c.source}});
    if (c.problem.empty()) {
      EXPECT_EQ(listed(census), "");
      EXPECT_EQ(census.checked_literals, 2u);  // the row and the call
    } else {
      ASSERT_EQ(census.problems.size(), 1u) << listed(census);
      EXPECT_NE(census.problems[0].what.find(c.problem), std::string::npos) << listed(census);
    }
  }
}

}  // namespace
}  // namespace grelha::testing
