// The framing of sequential records, byte for byte, since other tools read
// the side files, and the diagnostics of a file that does not hold them.
#include "run/sequential_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "run/fatal_error.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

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
    RecordParser p = f.next_record();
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
  EXPECT_EQ(f.next_record().i32(), 77);
  EXPECT_THROW(f.read(), FatalError);
}

// A file cut short or written over by something else: the diagnostic says
// which record and how.
TEST(SequentialFile, DamagedFrameIsFatal) {
  struct Row {
    const char* name;
    std::vector<char> bytes;
    const char* message;
  };
  const Row rows[] = {
      {"lengths differ",
       {8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0},
       "B.ARQ (unit 7), record 1: damaged record frame"},
      {"frame cut short", {8, 0}, "B.ARQ (unit 7), record 1: damaged record frame"},
      {"data cut short",
       {8, 0, 0, 0, 1, 2, 3},
       "B.ARQ (unit 7), record 1: end of file inside a record"},
      {"no closing length", {1, 0, 0, 0, 1}, "B.ARQ (unit 7), record 1: damaged record frame"},
      {"length past 2 GiB", {0, 0, 0, '\x80'}, "B.ARQ (unit 7), record 1: damaged record frame"},
  };
  ScratchDir dir;
  for (const Row& row : rows) {
    {
      std::ofstream out("B.ARQ", std::ios::binary);
      out.write(row.bytes.data(), static_cast<std::streamsize>(row.bytes.size()));
    }
    // The file, and the same bytes read into memory, refused alike.
    const std::string bytes(row.bytes.begin(), row.bytes.end());
    for (const bool in_memory : {false, true}) {
      SequentialFile f(7, "B.ARQ");
      if (in_memory) {
        f.open_read(bytes);
      } else {
        f.open_read();
      }
      try {
        f.read();
        ADD_FAILURE() << row.name << ": read";
      } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), row.message) << row.name << (in_memory ? " in memory" : "");
      }
    }
  }
}

// A file's bytes read into memory give the records the file gives, and
// the unit refuses to write them.
TEST(SequentialFile, BytesInMemoryReadAsTheFile) {
  ScratchDir dir;
  SequentialFile f(12, "C.REA");
  f.create();
  for (int32_t k = 1; k <= 3; ++k) {
    RecordBuilder r;
    for (int32_t j = 0; j < k; ++j) r.f32(static_cast<float>(k) / 3.0f);
    f.write(r);
  }
  f.close();
  const std::vector<unsigned char> on_disk = file_bytes("C.REA");
  const std::string bytes(on_disk.begin(), on_disk.end());
  SequentialFile from_disk(12, "C.REA");
  from_disk.open_read();
  SequentialFile from_memory(12, "C.REA");
  from_memory.open_read(bytes);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(from_memory.read(), from_disk.read()) << k;
    EXPECT_EQ(from_memory.record_number(), k);
  }
  from_memory.rewind();
  EXPECT_EQ(from_memory.read().size(), 4u);
  EXPECT_THROW(from_memory.write(RecordBuilder()), FatalError);
  from_memory.close();
  from_disk.close();
}

}  // namespace
}  // namespace grelha
