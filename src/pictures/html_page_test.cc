// The print layout of a report page: the paper's size, the run's identity
// at the head of every sheet (its characters escaped so that no name can
// end the style sheet), the page numbers at the foot, and a named page per
// part, which starts it on a sheet of its own with its heading.
#include "pictures/html_page.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

std::string page_of(const PrintFrame& print) {
  HtmlPage html("TITULO", print);
  return html.finish();
}

TEST(HtmlPage, PrintsOnTheChosenPaperWithTheIdentityAndPageNumbers) {
  PrintFrame print;
  print.identity = {"GRELHA 1.0.0 | RODADA 2027-01-03T16:33:23Z", "SHA-256 DADOS ab12"};
  print.footer = "GRELHA: VIGA";
  print.parts = {{"caso-1", "CARREGAMENTO: PESO"}};
  const std::string a4 = page_of(print);
  EXPECT_NE(a4.find("@page { size: A4; margin: 20mm 14mm 16mm;"), std::string::npos);
  EXPECT_NE(a4.find("@top-left { content: \"GRELHA 1.0.0 | RODADA 2027-01-03T16:33:23Z\\A "
                    "SHA-256 DADOS ab12\";"),
            std::string::npos);
  EXPECT_NE(a4.find("content: \"PAGINA \" counter(page) \" DE \" counter(pages)"),
            std::string::npos);
  EXPECT_NE(a4.find("@page caso-1 { @top-right { content: \"CARREGAMENTO: PESO\";"),
            std::string::npos);
  EXPECT_NE(a4.find("#caso-1 { page: caso-1; }"), std::string::npos);
  print.paper = Paper::kLetter;
  EXPECT_NE(page_of(print).find("@page { size: letter;"), std::string::npos);
  // The printed width: the sheet less two margins of 14 mm, at 96 to the inch.
  EXPECT_NEAR(printed_width(Paper::kA4), 182.0 / 25.4 * 96.0, 1e-9);
  EXPECT_NEAR(printed_width(Paper::kLetter), 187.9 / 25.4 * 96.0, 1e-9);
}

TEST(HtmlPage, ANameInTheIdentityCannotEndTheStyleSheet) {
  PrintFrame print;
  print.identity = {"DADOS </style><script>\"x\\"};
  const std::string page = page_of(print);
  EXPECT_EQ(page.find("</style><script>"), std::string::npos);
  EXPECT_NE(page.find("DADOS \\3C /style\\3E \\3C script\\3E \\22 x\\5C \""), std::string::npos);
}

TEST(HtmlPage, ThePaperOption) {
  std::string problem;
  EXPECT_EQ(parse_paper("a4", problem), Paper::kA4);
  EXPECT_EQ(parse_paper("letter", problem), Paper::kLetter);
  EXPECT_FALSE(parse_paper("A4", problem));
  EXPECT_EQ(problem, "--paper takes a4 or letter, not 'A4'");
}

}  // namespace
}  // namespace grelha
