// The framing of sequential records, byte for byte, since other tools read
// the side files, and the diagnostics of a file that does not hold them.
#include "run/sequential_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "run/fatal_error.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

// Opens `f` for reading its file, or the same bytes held in memory.
void open_for_reading(SequentialFile& f, bool in_memory, const std::string& bytes) {
  if (in_memory) {
    f.open_read(bytes);
  } else {
    f.open_read();
  }
}

// Drives SequentialFile on small files and compares raw bytes, values read back and exact fatal
// messages. Each test makes its ScratchDir first, so the relative file names land there and vanish
// with it. The damaged files are written byte by byte with a plain stream, since write() produces
// only whole frames.
TEST(SequentialFile, FramesEachRecordWithItsLengthBeforeAndAfter) {
  ScratchDir dir;
  SequentialFile f(8, "T.ARQ");
  f.create();
  RecordBuilder r;
  r.i32(-2);
  r.f32(1.5f);
  // Padded with a blank to three characters: 4 + 4 + 3 gives the 11 in both frames.
  r.text("AB", 3);
  f.write(r);
  f.close();
  const std::vector<unsigned char> expected = {
      11, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff, 0x00, 0x00, 0xc0, 0x3f, 'A', 'B', ' ', 11, 0, 0, 0};
  EXPECT_EQ(file_bytes("T.ARQ"), expected);
}

// Also from the file's bytes read into memory: the same records, the same
// end, and no write.
TEST(SequentialFile, ReadsBackAfterRewindAndStopsAtTheEnd) {
  ScratchDir dir;
  SequentialFile f(9, "T.ARQ");
  f.create();
  for (int32_t k = 1; k <= 3; ++k) {
    RecordBuilder r;
    for (int32_t j = 0; j < k; ++j) r.i32(k);
    f.write(r);
  }
  f.close();
  const std::vector<unsigned char> on_disk = file_bytes("T.ARQ");
  const std::string bytes(on_disk.begin(), on_disk.end());
  for (const bool in_memory : {false, true}) {
    SequentialFile back(9, "T.ARQ");
    open_for_reading(back, in_memory, bytes);
    for (int pass = 0; pass < 2; ++pass) {
      for (int32_t k = 1; k <= 3; ++k) {
        RecordParser p = back.next_record();
        EXPECT_EQ(p.i32s(static_cast<size_t>(k)), std::vector<int32_t>(static_cast<size_t>(k), k));
        EXPECT_EQ(p.remaining(), 0u);
      }
      if (pass == 0) back.rewind();
    }
    try {
      back.read();
      ADD_FAILURE() << "read past the end";
    } catch (const FatalError& e) {
      EXPECT_STREQ(e.what(), "T.ARQ (unit 9), record 4: end of file");
    }
    if (in_memory) {
      EXPECT_THROW(back.write(RecordBuilder()), FatalError);
    }
    back.close();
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
  // Leaves the position at byte 12, after one 4-byte record and its frame; the write then ends at
  // 24, where close() cuts off the old third record.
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
      open_for_reading(f, in_memory, bytes);
      try {
        f.read();
        ADD_FAILURE() << row.name << ": read";
      } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), row.message) << row.name << (in_memory ? " in memory" : "");
      }
    }
  }
}

}  // namespace
}  // namespace grelha
