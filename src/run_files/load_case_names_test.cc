// The case names of a data file, found the way the loading phase walks its
// loading section.
#include "run_files/load_case_names.h"

#include <gtest/gtest.h>

#include <sstream>

#include "run/fatal_error.h"

namespace grelha {
namespace {

std::vector<std::string> names_of(const std::string& text) {
  std::istringstream in(text);
  RecordReader data(in, 6, "TESTE.DAT");
  data.read("(A4)");  // the reading starts again from the first record
  return read_load_case_names(data);
}

const std::string kHead = "PROJETO\nCLIENTE\nGRELHA\nNO\n        1       0.0       0.0\nFIMG\n";

TEST(LoadCaseNames, InFileOrderAsTheLoadingPhaseReadsThem) {
  struct Row {
    const char* what;
    std::string loading;
    std::vector<std::string> names;
  };
  const Row rows[] = {
      {"no case", "FIME\n", {}},
      {"two cases",
       "CASO1\nCNO\n        1     -10.0\nFIMC\nVENTO\nFIMC\nFIME\n",
       {"CASO1   ", "VENTO   "}},
      {"a name of more than 8 columns", "PESO PROPRIO\nFIMC\nFIME\n", {"PESO PRO"}},
      {"commands after commands",
       "A\nCBR\n        2    1     -75.0       0.0       0.5\nCBRG\n"
       "        6   10    1    1      -5.0       1.0       0.0\nACEG\n        1   27    1      "
       "-1.0\n"
       "FIMC\nB\nFIMC\nFIME\n",
       {"A       ", "B       "}},
      {"TPTG ended by FIM",
       "TEMP\nTPTG\n        1   15    1       0.0      10.0\nFIM\nFIMC\nFIME\n",
       {"TEMP    "}},
      // After TPT a FIM is a keyword outside the table: it ends the case and
      // FIMC is read as the name of the next one.
      {"FIM after TPT",
       "TEMP\nTPT\n        1       0.0      10.0\nFIM\nFIMC\nFIMC\nFIME\n",
       {"TEMP    ", "FIMC    "}},
      {"a mistyped keyword ends the case",
       "A\nCNX\n        1     -10.0\nFIMC\nFIME\n",
       {"A       ", "        1"}},
      {"FIME with more characters", "A\nFIMC\nFIME2\n", {"A       "}},
  };
  for (const Row& r : rows) {
    std::vector<std::string> expected = r.names;
    for (std::string& n : expected) n.resize(8, ' ');
    EXPECT_EQ(names_of(kHead + r.loading), expected) << r.what;
  }
}

TEST(LoadCaseNames, AHeadingThatBeginsWithFimgEndsTheGeometryForTheLoading) {
  // The loading phase looks for FIMG from the first record on, headings
  // included.
  EXPECT_EQ(names_of("FIMG PROJETO\nCASO1\nFIMC\nFIME\nCLIENTE\nGRELHA\nFIMG\n"),
            (std::vector<std::string>{"CASO1   "}));
}

TEST(LoadCaseNames, AFileThatEndsBeforeFimeIsFatal) {
  EXPECT_THROW(names_of(kHead + "CASO1\nCNO\n        1     -10.0\n"), FatalError);
}

}  // namespace
}  // namespace grelha
