// The listing file name built in place from the data file name, beside it.
#include "run/listing_name.h"

#include <gtest/gtest.h>

namespace grelha {
namespace {

TEST(ListingFileName, IsBuiltInPlaceFromTheDataFileName) {
  const struct {
    const char* data;
    const char* listing;
  } cases[] = {
      {"VIGA.DAT", "VIGA.L        "},
      {"VIGA", "VIGA.L        "},
      {"LONGNAME1.DAT", "LONGNAME.L   "},  // cut to the 12 characters first
      {"AB.DATAX1", "AB.L  AX1     "},
      {"ABCDEFGH", "ABCDEFGH.L    "},
      {".DAT", ".L          "},
      // A folder is kept and the rule applies to the name after it, so
      // that the listing stands beside the data file.
      {"sub/VIGA.DAT", "sub/VIGA.L"},
      {"ab/VIGA.DAT", "ab/VIGA.L"},
      {"./VIGA.DAT", "./VIGA.L"},
      {"a.b/VIGA", "a.b/VIGA.L"},
      {"x/LONGNAMES", "x/LONGNAME.L"},
      {"abcdefghij/X", "abcdefghij/X.L"},
  };
  for (const auto& c : cases) {
    std::string name = std::string(c.data).substr(0, 12);
    name.resize(14, ' ');
    std::string expected = c.listing;
    expected.resize(14, ' ');
    EXPECT_EQ(listing_file_name(name), expected) << c.data;
  }
}

// A data file named with its folder and a name of any length, as the
// companion tools name it: the listing a run of it writes.
TEST(ListingFileName, BesideADataFileOfAnyNameLength) {
  const struct {
    const char* data;
    const char* listing;
  } cases[] = {
      {"VIGA.DAT", "VIGA.L"},
      {"obras/ponte/tabuleiro_v2.dat", "obras/ponte/tabuleir.L"},
      {"with space.DAT", "with.L  ce.D"},  // the rule's own, blanks inside kept
      {"sub/VIGACONTINUA.DAT", "sub/VIGACONT.L"},
      {"AB.DATAX1", "AB.L  AX1"},
      {"R.html", "R.L  l"},
      {"a.b/C.DAT", "a.b/C.L"},
  };
  for (const auto& c : cases) EXPECT_EQ(listing_path_of(c.data), c.listing) << c.data;
  EXPECT_EQ(data_name_field("tabuleiro_v2.dat"), "tabuleiro_v2  ");
}

}  // namespace
}  // namespace grelha
