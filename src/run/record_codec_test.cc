// One layout walked both ways: the bytes the builder makes of each kind of
// item, the values the parser takes back from them, and the fatal
// diagnostics of a record that does not hold what its layout lists.
#include "run/record_codec.h"

#include <gtest/gtest.h>

#include "run/fatal_error.h"
#include "run/sequential_file.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

// A record with every kind of item; the vector's length is given by the
// count before it, as the model header's dof_code is by node_count.
struct Sample {
  int32_t number = 0;
  float real = 0.0f;
  std::string name;  // 3 characters
  int32_t pairs = 0;
  std::vector<int32_t> pair_values;  // 2 per pair
  std::array<float, 2> ends{};

  template <typename Record, typename Self>
  static void items(Record& r, Self& s) {
    r.i32(s.number);
    r.f32(s.real);
    r.text(s.name, 3);
    r.count(s.pairs);
    r.i32s(s.pair_values, 2 * static_cast<size_t>(s.pairs));
    r.f32s(s.ends);
  }
};

Sample sample() {
  Sample s;
  s.number = -2;
  s.real = 1.5f;
  s.name = "AB";
  s.pairs = 1;
  s.pair_values = {0x01020304, 7};
  s.ends = {-1.0f, 0.0f};
  return s;
}

const std::vector<unsigned char> kSampleBytes = {
    0xfe, 0xff, 0xff, 0xff,  // -2
    0x00, 0x00, 0xc0, 0x3f,  // 1.5f
    'A',  'B',  ' ',         // blank-padded to 3
    0x01, 0x00, 0x00, 0x00,  // 1 pair
    0x04, 0x03, 0x02, 0x01,  // least significant byte first
    0x07, 0x00, 0x00, 0x00,  //
    0x00, 0x00, 0x80, 0xbf,  // -1.0f
    0x00, 0x00, 0x00, 0x00,  // 0.0f
};

TEST(RecordCodec, BuilderLaysOutEachKindOfItem) {
  RecordBuilder r;
  Sample::items(r, static_cast<const Sample&>(sample()));
  EXPECT_TRUE(r.fits_layout());
  EXPECT_EQ(r.bytes(), kSampleBytes);

  RecordBuilder cut;
  cut.text("ABCDEF", 4);
  EXPECT_EQ(cut.bytes(), (std::vector<unsigned char>{'A', 'B', 'C', 'D'}));
}

TEST(RecordCodec, ParserTakesBackWhatTheBuilderLaidOut) {
  RecordParser p(kSampleBytes, 7, "CG1.ARQ", 1);
  Sample s;
  Sample::items(p, s);
  p.finish();
  const Sample want = sample();
  EXPECT_EQ(s.number, want.number);
  EXPECT_EQ(s.real, want.real);
  EXPECT_EQ(s.name, "AB ");
  EXPECT_EQ(s.pairs, want.pairs);
  EXPECT_EQ(s.pair_values, want.pair_values);
  EXPECT_EQ(s.ends, want.ends);
}

std::vector<unsigned char> with_count(int32_t count, size_t extra_bytes) {
  std::vector<unsigned char> bytes(kSampleBytes.begin(), kSampleBytes.begin() + 11);
  RecordBuilder r;
  r.i32(count);
  bytes.insert(bytes.end(), r.bytes().begin(), r.bytes().end());
  bytes.insert(bytes.end(), kSampleBytes.begin() + 15, kSampleBytes.end());
  bytes.resize(bytes.size() + extra_bytes, 0);
  return bytes;
}

// A damaged count must be refused before it sizes anything: a count of a
// thousand million pairs would otherwise ask for 8 GB.
TEST(RecordCodec, RecordThatDoesNotHoldItsLayoutIsFatal) {
  struct Row {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* message;
  };
  const Row rows[] = {
      {"one byte short", std::vector<unsigned char>(kSampleBytes.begin(), kSampleBytes.end() - 1),
       "CG1.ARQ (unit 7), record 3: record shorter than its layout"},
      {"one byte over", with_count(1, 1),
       "CG1.ARQ (unit 7), record 3: record longer than its layout"},
      {"count below zero", with_count(-1, 0), "CG1.ARQ (unit 7), record 3: count below zero"},
      {"count past the end", with_count(1 << 30, 0),
       "CG1.ARQ (unit 7), record 3: record shorter than its layout"},
      {"count too small", with_count(0, 0),
       "CG1.ARQ (unit 7), record 3: record longer than its layout"},
  };
  for (const Row& row : rows) {
    try {
      RecordParser p(row.bytes, 7, "CG1.ARQ", 3);
      Sample s;
      Sample::items(p, s);
      p.finish();
      ADD_FAILURE() << row.name << ": no failure";
    } catch (const FatalError& e) {
      EXPECT_STREQ(e.what(), row.message) << row.name;
    }
  }
}

// A writer whose vector has another length than its count gives would
// leave a record its readers refuse: the file refuses to write it.
TEST(RecordCodec, RecordThatDoesNotFitItsLayoutIsNotWritten) {
  ScratchDir dir;
  SequentialFile file(9, "ESF.ARQ");
  file.create();
  Sample good = sample();
  write_record(file, good);
  Sample long_vector = sample();
  long_vector.pair_values.push_back(8);
  Sample negative = sample();
  negative.pairs = -1;
  for (const Sample& s : {long_vector, negative}) {
    try {
      write_record(file, s);
      ADD_FAILURE() << "written";
    } catch (const FatalError& e) {
      EXPECT_STREQ(e.what(), "ESF.ARQ (unit 9), record 2: record does not fit its layout");
    }
  }
  file.rewind();
  const Sample back = read_record<Sample>(file);
  EXPECT_EQ(back.pair_values, good.pair_values);
  EXPECT_THROW(file.read(), FatalError) << "only the good record is in the file";
}

}  // namespace
}  // namespace grelha
