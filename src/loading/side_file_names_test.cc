// The names of the side files of a load case.
#include "loading/side_file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace grelha {
namespace {

// Each row's case name and extension go through side_file_name, and the result must match the
// padded name of the platform and lose exactly its padding in trimmed_name. The rows cover a blank
// inside or at the start of the name, a full 8 characters, separators and characters that Windows
// refuses.
TEST(SideFileName, FromTheCaseNameUpToItsFirstBlank) {
  struct Row {
    const char* case_name;
    const char* extension;
    const char* padded;
    const char* on_windows;  // where Windows names cannot hold a character
  };
  const Row rows[] = {
      {"CASO1   ", "REA", "CASO1.REA     ", nullptr},
      {"CASO1   ", "PLO", "CASO1.PLO     ", nullptr},
      {"CASO 1  ", "REA", "CASO.REA      ", nullptr},
      {" CASO   ", "REA", ".REA          ", nullptr},
      {"ABCDEFGH", "PLO", "ABCDEFGH.PLO  ", nullptr},
      {"../CASO ", "REA", ".._CASO.REA   ", nullptr},
      {"A\\B     ", "PLO", "A_B.PLO       ", nullptr},
      {"c-2*    ", "REA", "c-2*.REA      ", "c-2_.REA      "},
      {"A:B?<>|\"", "PLO", "A:B?<>|\".PLO  ", "A_B_____.PLO  "},
      {"T\x01\x1f\x7f    ", "REA", "T\x01\x1f\x7f.REA      ", "T__\x7f.REA      "},
  };
  for (const Row& row : rows) {
#ifdef _WIN32
    const char* padded = row.on_windows != nullptr ? row.on_windows : row.padded;
#else
    const char* padded = row.padded;
#endif
    const std::string name = side_file_name(row.case_name, row.extension);
    EXPECT_EQ(name, padded) << row.case_name;
    // find gives the length before the padding, 9 for "CASO1.REA" followed by blanks.
    EXPECT_EQ(trimmed_name(name), std::string(padded).substr(0, name.find(' ')));
  }
}

}  // namespace
}  // namespace grelha
