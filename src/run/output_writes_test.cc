// The hash of a staged output taken as its writers write it, against the
// hash of the file's bytes read back: the same for every writer of the
// run's outputs in the order it writes them (the REA file appended to,
// the PLO file written anew in its results form, the listing hashed on a
// thread of its own and flushed as it grows, a CSV table), and none,
// so that the commit reads the file back, for any other order.  And the
// flushes: a file complete is on the disk once its flush is done, and no
// longer when it is written again.
#include "run/output_writes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "run/direct_file.h"
#include "run/output_file_stream.h"
#include "run/output_set.h"
#include "run/output_unit.h"
#include "run/sequential_file.h"
#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

RecordBuilder record_of(int32_t v, size_t values) {
  RecordBuilder r;
  for (size_t k = 0; k < values; ++k) r.i32(v + static_cast<int32_t>(k));
  return r;
}

// The REA file: its first record written in the loading phase, then read
// back and the resultants appended after it, the file cut where they end.
void rea_as_the_run_writes_it(const std::string& path, OutputWrites* writes) {
  SequentialFile f(12, path);
  f.report_writes_to(writes);
  f.create();
  f.write(record_of(1, 30));
  f.close();
  SequentialFile again(12, path);
  again.report_writes_to(writes);
  again.open_update();
  again.read();
  for (int32_t n = 1; n <= 10; ++n) again.write(record_of(n, 4));
  again.close();
}

// The PLO file: its loading form written without a word, then written anew
// in its longer results form, whole.
void plo_as_the_run_writes_it(const std::string& path, OutputWrites* writes) {
  DirectFile loading(11, path);
  loading.create(528);
  for (long b = 1; b <= 30; ++b) loading.write(b, record_of(static_cast<int32_t>(b), 100));
  loading.close();
  writes->forget();
  DirectFile results(11, path);
  results.report_writes_to(writes);
  results.open(544);
  for (long b = 1; b <= 30; ++b) results.write(b, record_of(static_cast<int32_t>(-b), 34));
  results.close();
}

// The listing: records through an output unit, flushed as it grows (past
// the flushing step of a few megabytes).
void listing_as_the_run_writes_it(const std::string& path, OutputWrites* writes) {
  writes->flush_while_written();
  OutputUnit listing(3, "listing");
  listing.report_writes_to(writes);
  listing.open_file(path);
  const std::string line(120, 'x');
  for (int k = 0; k < 70000; ++k) listing.write_record(line + std::to_string(k));
  listing.close();
}

void table_as_the_run_writes_it(const std::string& path, OutputWrites* writes) {
  OutputFileStream table;
  std::string reason;
  ASSERT_TRUE(table.open(path, writes, reason)) << reason;
  for (int k = 0; k < 20000; ++k) table << k << ",0.5," << -k << "\n";
  ASSERT_TRUE(table.close(reason)) << reason;
}

// Writes that are not the bytes in order: a record written again out of
// order, a shorter rewrite over a longer file, a write no one tells.
void record_written_again(const std::string& path, OutputWrites* writes) {
  DirectFile f(11, path);
  f.report_writes_to(writes);
  f.create(16);
  for (long b = 1; b <= 3; ++b) f.write(b, record_of(static_cast<int32_t>(b), 2));
  f.write(2, record_of(9, 2));
  f.close();
}
void shorter_rewrite(const std::string& path, OutputWrites* writes) {
  record_written_again(path, writes);
  DirectFile f(11, path);
  f.report_writes_to(writes);
  f.open(16);
  f.write(1, record_of(7, 2));
  f.close();
}
void untold_write(const std::string& path, OutputWrites* writes) {
  table_as_the_run_writes_it(path, writes);
  std::FILE* f = std::fopen(path.c_str(), "ab");
  std::fputs("appended by someone else\n", f);
  std::fclose(f);
}

struct Writer {
  const char* what;
  void (*write)(const std::string& path, OutputWrites* writes);
  bool hashed;  // whether the writes give the digest, or leave it to the commit
};

const Writer kWriters[] = {
    {"REA file", rea_as_the_run_writes_it, true},
    {"PLO file", plo_as_the_run_writes_it, true},
    {"listing", listing_as_the_run_writes_it, true},
    {"CSV table", table_as_the_run_writes_it, true},
    {"a record written again", record_written_again, false},
    {"a shorter rewrite", shorter_rewrite, false},
    {"a write no one tells", untold_write, false},
};

TEST(OutputWrites, TheHashOfTheWritesIsTheHashOfTheFileOrNone) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.what);
    ScratchDir dir;
    OutputSet set;
    const std::string temporary = set.stage("OUT.BIN", 0, "output");
    OutputWrites* writes = set.writes_of(temporary);
    ASSERT_NE(writes, nullptr);
    w.write(temporary, writes);
    const std::optional<FileDigest> read_back = digest_file(temporary);
    ASSERT_TRUE(read_back);
    const std::optional<FileDigest> written = set.written_digest("OUT.BIN");
    if (w.hashed) {
      ASSERT_TRUE(written);
      EXPECT_EQ(*written, *read_back);
    } else {
      EXPECT_FALSE(written);
    }
    set.commit();
    EXPECT_EQ(digest_file("OUT.BIN"), read_back);
  }
}

TEST(OutputWrites, ACompleteFileIsOnTheDiskUntilItIsWrittenAgain) {
  ScratchDir dir;
  OutputSet set;
  const std::string temporary = set.stage("OUT.CSV", 0, "output");
  OutputWrites* writes = set.writes_of(temporary);
  table_as_the_run_writes_it(temporary, writes);
  EXPECT_FALSE(writes->on_disk());
  writes->complete();
  // The flush runs on a thread of its own; the commit waits for it.
  for (int k = 0; k < 2000 && !writes->on_disk(); ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(writes->on_disk());
  table_as_the_run_writes_it(temporary, writes);
  EXPECT_FALSE(writes->on_disk());  // the commit flushes it itself
  set.commit();
  EXPECT_TRUE(std::filesystem::exists("OUT.CSV"));
}

}  // namespace
}  // namespace grelha
