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

}  // namespace
}  // namespace grelha
