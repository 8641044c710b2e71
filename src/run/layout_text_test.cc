// check_layout, the constexpr first step of parse_layout: it accepts what
// the parser reads, names where a malformed layout goes wrong as the
// parser's message does, and runs while the program compiles.
#include "run/layout_text.h"

#include <gtest/gtest.h>

#include "run/layout.h"

namespace grelha {
namespace {

static_assert(check_layout("(4X,I4,11X,F11.7)").problem == nullptr);
static_assert(check_layout("(4X,I4,11X,F11.7").problem != nullptr);
constexpr LayoutText kLine = "(/,5X,75('='),/,5X,'IT''S',2(I5,:),A)";
static_assert(kLine.text().size() == 37);

TEST(CheckLayout, AcceptsWhatTheParserReads) {
  for (const char* text :
       {"(4X,I4)", "( 2I5 , 3F10.0 )", "(22(/)5X,'- A')", "('1')", "(A)", "(60A1)",
        "(E10.5,2(7X,E10.5),7X,F7.2)", "(/,/,5X,'X = ',:)", "(i5,f10.2,a4)", "('it''s')"}) {
    EXPECT_EQ(check_layout(text).problem, nullptr) << text;
    EXPECT_FALSE(parse_layout(text).empty()) << text;
  }
}

TEST(CheckLayoutDeathTest, NamesTheCharacterWhereAMalformedLayoutGoesWrong) {
  const struct {
    const char* text;
    size_t position;  // from 1, as the message counts
    const char* problem;
  } cases[] = {
      {"(I5", 4, "closing parenthesis missing"},
      {"I5", 1, "unexpected character"},
      {"(I)", 3, "a number is missing"},
      {"(F10)", 5, "unexpected character"},
      {"(E10.0)", 7, "an E item needs at least one digit"},
      {"('ABC)", 7, "unterminated text"},
      {"(0X)", 3, "a repeat count of zero"},
      {"(Q5)", 2, "unknown item"},
      {"(I5))", 5, "text after the closing parenthesis"},
      {"(I0)", 4, "a width of zero"},
      {"(2:)", 3, "a repeat count before ':'"},
      {"(I1001)", 6, "number too large"},
  };
  for (const auto& c : cases) {
    const LayoutCheck check = check_layout(c.text);
    ASSERT_NE(check.problem, nullptr) << c.text;
    EXPECT_STREQ(check.problem, c.problem) << c.text;
    EXPECT_EQ(check.position + 1, c.position) << c.text;
    // The parser's message (its text holds brackets, which a pattern would read).
    EXPECT_DEATH(parse_layout(c.text), "malformed layout .* at character " +
                                           std::to_string(c.position) + ": " + c.problem)
        << c.text;
  }
}

}  // namespace
}  // namespace grelha
