// The names of the side files of a load case.
#include "loading/load_files.h"

#include <gtest/gtest.h>

#include <string>

namespace grelha {
namespace {

TEST(SideFileName, FromTheCaseNameUpToItsFirstBlank) {
  struct Row {
    const char* case_name;
    const char* extension;
    // All 14 characters, padding included: ABCDEFGH has no blank, so its 8 letters, the point and
    // PLO make 12 and 2 blanks follow.
    const char* padded;
  };
  // A leading blank leaves nothing before the point, hence .REA alone.
  const Row rows[] = {
      {"CASO1   ", "REA", "CASO1.REA     "},  {"CASO1   ", "PLO", "CASO1.PLO     "},
      {"CASO 1  ", "REA", "CASO.REA      "},  {" CASO   ", "REA", ".REA          "},
      {"ABCDEFGH", "PLO", "ABCDEFGH.PLO  "},  {"../CASO ", "REA", ".._CASO.REA   "},
      {"A\\B     ", "PLO", "A_B.PLO       "}, {"c-2*    ", "REA", "c-2*.REA      "},
  };
  for (const Row& row : rows) {
    const std::string name = side_file_name(row.case_name, row.extension);
    EXPECT_EQ(name, row.padded) << row.case_name;
    // The case name is cut at its first blank, so the first blank in the result begins the
    // padding.
    EXPECT_EQ(trimmed_name(name), std::string(row.padded).substr(0, name.find(' ')));
  }
}

}  // namespace
}  // namespace grelha
