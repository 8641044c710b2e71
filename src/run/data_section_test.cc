// The section reader: data records up to the first record with something
// in columns 1 to 4, which is the next keyword and has been read by the
// section's layout; the unlabelled second record of a pair; and a keyword
// read from the record after an end that is no keyword.
#include "run/data_section.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run/fatal_error.h"

namespace grelha {
namespace {

TEST(DataSection, DataRecordsUpToTheNextKeyword) {
  std::istringstream text("        1\n        2\nBAR     3\nAFTER\n");
  RecordReader data(text, 6, "TESTE.DAT");
  DataSection section(data, "(A4,I5)");
  std::vector<int32_t> read;
  while (const std::optional<Fields> f = section.next()) read.push_back(f->i(1));
  EXPECT_EQ(read, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(section.next_keyword(), "BAR ");
  // The keyword record is not read again.
  EXPECT_EQ(data.read("(A5)").a(0), "AFTER");
}

TEST(DataSection, OnlyBlankColumnsOneToFourMakeADataRecord) {
  for (const char* label : {"   X", "X   ", " NO ", "FIM "}) {
    std::istringstream text(std::string(label) + "    1\n");
    RecordReader data(text, 6, "TESTE.DAT");
    DataSection section(data, "(A4,I5)");
    EXPECT_FALSE(section.next().has_value()) << label;
    EXPECT_EQ(section.next_keyword(), label);
  }
  // A short record is padded: an empty line is a data record of zeros.
  std::istringstream text("\n");
  RecordReader data(text, 6, "TESTE.DAT");
  DataSection section(data, "(A4,I5)");
  const std::optional<Fields> f = section.next();
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->i(1), 0);
}

// The keyword record is converted by the section's layout: text where the
// layout has a number is fatal, though the record is a keyword.
TEST(DataSection, KeywordRecordIsReadByTheSectionLayout) {
  std::istringstream text("BAR  NEXT\n");
  RecordReader data(text, 6, "TESTE.DAT");
  DataSection section(data, "(A4,I5)");
  EXPECT_THROW(section.next(), FatalError);
}

TEST(DataSection, SecondRecordOfAPairWhateverItsLabel) {
  std::istringstream text("        1\nXXXX    2\n        3\nFIMG\n");
  RecordReader data(text, 6, "TESTE.DAT");
  DataSection section(data, "(A4,I5)");
  ASSERT_EQ(section.next()->i(1), 1);
  EXPECT_EQ(section.next_unlabelled().i(1), 2);
  EXPECT_EQ(section.next()->i(1), 3);
  EXPECT_FALSE(section.next().has_value());
  EXPECT_EQ(section.next_keyword(), "FIMG");
}

TEST(DataSection, KeywordFromTheRecordAfterAnEndThatIsNoKeyword) {
  std::istringstream text("        1\nFIM \nCNO  text after the keyword\n");
  RecordReader data(text, 6, "TESTE.DAT");
  DataSection section(data, "(A4,I5)");
  ASSERT_TRUE(section.next().has_value());
  EXPECT_FALSE(section.next().has_value());
  EXPECT_EQ(section.next_keyword(), "FIM ");
  section.read_keyword_after_end();
  EXPECT_EQ(section.next_keyword(), "CNO ");
}

}  // namespace
}  // namespace grelha
