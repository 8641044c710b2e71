// The fixed records of direct files at their offsets, byte for byte, since
// other tools read the PLO side files, in any order of reads and writes.
#include "run/direct_file.h"

#include <gtest/gtest.h>

#include "run/fatal_error.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

RecordBuilder record_of(int32_t v) {
  RecordBuilder r;
  r.i32(v);
  return r;
}

TEST(DirectFile, RecordsSitAtFixedOffsetsPaddedWithZeros) {
  ScratchDir dir;
  DirectFile f(11, "C.PLO");
  f.open(16);
  RecordBuilder second;
  second.f32(2.0f);
  f.write(2, second);
  RecordBuilder first;
  first.i32(1);
  first.i32(1);
  f.write(1, first);
  f.close();
  std::vector<unsigned char> bytes = file_bytes("C.PLO");
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(bytes[16 + 3], 0x40);  // 2.0f = 0x40000000 at the start of record 2
  EXPECT_EQ(bytes[31], 0);

  f.open(16);
  EXPECT_EQ(f.record(1).i32(), 1);
  EXPECT_THROW(f.read(3), FatalError);
  f.close();

  // The same bytes read into memory: the same records, in any order, and
  // nothing written.
  const std::string held(bytes.begin(), bytes.end());
  DirectFile m(11, "C.PLO");
  m.open_read(held, 16);
  EXPECT_EQ(m.record(2).f32(), 2.0f);
  EXPECT_EQ(m.record(1).i32(), 1);
  EXPECT_EQ(m.read(2), std::vector<unsigned char>(bytes.begin() + 16, bytes.end()));
  EXPECT_THROW(m.read(3), FatalError);
  EXPECT_THROW(m.write(1, first), FatalError);
  m.close();
}

TEST(DirectFile, ReopenedWithALongerRecordRewritesInTheNewForm) {
  ScratchDir dir;
  DirectFile f(11, "C.PLO");
  f.open(8);
  for (long n = 1; n <= 2; ++n) f.write(n, record_of(5));
  f.close();
  f.open(12);
  for (long n = 1; n <= 2; ++n) f.write(n, record_of(6));
  f.close();
  const std::vector<unsigned char> bytes = file_bytes("C.PLO");
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(bytes[12], 6);  // record 2 at its new offset
  EXPECT_EQ(bytes[8], 0);   // the old record 2 written over with padding
}

// Records in sequence are taken through the stream's buffer without a seek;
// any other order, a change between reading and writing, and a file opened
// again must still land every record at its offset.
TEST(DirectFile, AnyOrderOfReadsAndWritesLandsAtTheRecordOffsets) {
  ScratchDir dir;
  auto value = [](RecordParser p) { return p.i32(); };
  DirectFile f(11, "D.PLO");
  f.open(8);
  for (int32_t n = 1; n <= 4; ++n) f.write(n, record_of(10 * n));
  EXPECT_EQ(value(f.record(2)), 20);
  f.write(3, record_of(31));  // right after the record just read
  EXPECT_EQ(value(f.record(4)), 40);
  EXPECT_EQ(value(f.record(1)), 10);
  f.write(2, record_of(21));
  EXPECT_EQ(value(f.record(3)), 31);
  f.write(3, record_of(33));
  f.close();

  // Opened again after writing up to record 3: writing record 4 first must
  // not take the old position for the new stream's.
  f.create(8);
  f.write(4, record_of(44));
  f.write(1, record_of(11));
  f.close();
  std::vector<unsigned char> bytes = file_bytes("D.PLO");
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(bytes[0], 11);
  EXPECT_EQ(bytes[8], 0);
  EXPECT_EQ(bytes[24], 44);

  // Records longer than the padding block: zeros to the full length.
  f.open_read(8);
  EXPECT_EQ(value(f.record(4)), 44);
  f.close();
  f.open(1300);
  f.write(2, record_of(7));
  f.write(1, record_of(6));
  f.close();
  bytes = file_bytes("D.PLO");
  ASSERT_EQ(bytes.size(), 2600u);
  EXPECT_EQ(bytes[1300], 7);
  for (size_t k = 1304; k < 2600; ++k) ASSERT_EQ(bytes[k], 0) << k;
}

}  // namespace
}  // namespace grelha
