// The framing of sequential records and the fixed records of direct files,
// byte for byte, since other tools read the side files.
#include "run/work_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "run/fatal_error.h"
#include "run/scratch_dir.h"

namespace grelha {
namespace {

std::vector<unsigned char> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SequentialFile, FramesEachRecordWithItsLengthBeforeAndAfter) {
  ScratchDir dir;
  SequentialFile f(8, "T.ARQ");
  f.create();
  RecordBuilder r;
  r.i32(-2);
  r.f32(1.5f);
  r.text("AB", 3);
  f.write(r);
  f.close();
  const std::vector<unsigned char> expected = {
      11, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff, 0x00, 0x00, 0xc0, 0x3f, 'A', 'B', ' ', 11, 0, 0, 0};
  EXPECT_EQ(file_bytes("T.ARQ"), expected);
}

TEST(SequentialFile, ReadsBackAfterRewindAndStopsAtTheEnd) {
  ScratchDir dir;
  SequentialFile f(9, "T.ARQ");
  f.create();
  for (int32_t k = 1; k <= 3; ++k) {
    RecordBuilder r;
    for (int32_t j = 0; j < k; ++j) r.i32(k);
    f.write(r);
  }
  f.rewind();
  for (int32_t k = 1; k <= 3; ++k) {
    std::vector<unsigned char> data = f.read();
    RecordParser p(data, 9, "T.ARQ", k);
    EXPECT_EQ(p.i32s(static_cast<size_t>(k)), std::vector<int32_t>(static_cast<size_t>(k), k));
    EXPECT_EQ(p.remaining(), 0u);
  }
  try {
    f.read();
    FAIL() << "read past the end";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "T.ARQ (unit 9), record 4: end of file");
  }
}

TEST(SequentialFile, UpdateReadsTheFirstRecordAndReplacesWhatFollows) {
  ScratchDir dir;
  SequentialFile f(12, "C.REA");
  f.create();
  for (int32_t k = 0; k < 3; ++k) {
    RecordBuilder r;
    r.i32(k);
    f.write(r);
  }
  f.close();
  f.open_update();
  f.read();
  RecordBuilder r;
  r.i32(77);
  f.write(r);
  f.close();
  f.open_update();
  EXPECT_EQ(f.read().size(), 4u);
  std::vector<unsigned char> second = f.read();
  EXPECT_EQ(RecordParser(second, 12, "C.REA", 2).i32(), 77);
  EXPECT_THROW(f.read(), FatalError);
}

TEST(SequentialFile, DamagedFrameIsFatal) {
  ScratchDir dir;
  {
    std::ofstream out("B.ARQ", std::ios::binary);
    const char bad[] = {8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    out.write(bad, sizeof bad);
  }
  SequentialFile f(7, "B.ARQ");
  f.open_update();
  EXPECT_THROW(f.read(), FatalError);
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
  std::vector<unsigned char> r1 = f.read(1);
  EXPECT_EQ(RecordParser(r1, 11, "C.PLO", 1).i32(), 1);
  EXPECT_THROW(f.read(3), FatalError);
  f.close();
}

TEST(DirectFile, ReopenedWithALongerRecordRewritesInTheNewForm) {
  ScratchDir dir;
  DirectFile f(11, "C.PLO");
  f.open(8);
  RecordBuilder r;
  r.i32(5);
  f.write(1, r);
  f.write(2, r);
  f.close();
  f.open(12);
  f.write(1, r);
  f.write(2, r);
  f.close();
  EXPECT_EQ(file_bytes("C.PLO").size(), 24u);
}

// Records in sequence are taken through the stream's buffer without a seek;
// any other order, a change between reading and writing, and a file opened
// again must still land every record at its offset.
TEST(DirectFile, AnyOrderOfReadsAndWritesLandsAtTheRecordOffsets) {
  ScratchDir dir;
  auto record = [](int32_t v) {
    RecordBuilder r;
    r.i32(v);
    return r;
  };
  auto value = [](const std::vector<unsigned char>& bytes) {
    return RecordParser(bytes, 11, "D.PLO", 0).i32();
  };
  DirectFile f(11, "D.PLO");
  f.open(8);
  for (int32_t n = 1; n <= 4; ++n) f.write(n, record(10 * n));
  EXPECT_EQ(value(f.read(2)), 20);
  f.write(3, record(31));  // right after the record just read
  EXPECT_EQ(value(f.read(4)), 40);
  EXPECT_EQ(value(f.read(1)), 10);
  f.write(2, record(21));
  EXPECT_EQ(value(f.read(3)), 31);
  f.write(3, record(33));
  f.close();

  // Opened again after writing up to record 3: writing record 4 first must
  // not take the old position for the new stream's.
  f.create(8);
  f.write(4, record(44));
  f.write(1, record(11));
  f.close();
  std::vector<unsigned char> bytes = file_bytes("D.PLO");
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(bytes[0], 11);
  EXPECT_EQ(bytes[8], 0);
  EXPECT_EQ(bytes[24], 44);

  // Records longer than the padding block: zeros to the full length.
  f.open_read(8);
  EXPECT_EQ(value(f.read(4)), 44);
  f.close();
  f.open(1300);
  f.write(2, record(7));
  f.write(1, record(6));
  f.close();
  bytes = file_bytes("D.PLO");
  ASSERT_EQ(bytes.size(), 2600u);
  EXPECT_EQ(bytes[1300], 7);
  for (size_t k = 1304; k < 2600; ++k) ASSERT_EQ(bytes[k], 0) << k;
}

}  // namespace
}  // namespace grelha
