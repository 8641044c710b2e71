// C streams: what opening tells of a directory or a device in the way,
// positions past 4 GiB, and cutting a file.
#include "platform/streams.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_dir.h"

namespace grelha::platform {
namespace {

namespace fs = std::filesystem;

TEST(Streams, OpeningSaysWhyItFailed) {
  ScratchDir dir;
  fs::create_directory("CASO1.REA");
  std::string reason;
  EXPECT_EQ(open_file("CASO1.REA", "w+b", reason), nullptr);
  EXPECT_EQ(reason, "Is a directory");
  EXPECT_EQ(open_file("NADA/CASO1.REA", "rb", reason), nullptr);
  EXPECT_EQ(reason, "No such file or directory");
#ifdef _WIN32
  for (const char* device : {"NUL", "nul.plo", "AUX.REA", "COM1.PLO"}) {
    reason.clear();
    EXPECT_EQ(open_file(device, "w+b", reason), nullptr) << device;
    EXPECT_EQ(reason, "the name of a device, not of a file") << device;
  }
  // The console device cannot even be opened where there is no console.
  reason.clear();
  EXPECT_EQ(open_file("CON.REA", "w+b", reason), nullptr);
  EXPECT_NE(reason, "");
#endif
  std::FILE* f = open_file("CASO2.REA", "w+b", reason);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

TEST(Streams, PositionsPastFourGibibytesAndTruncation) {
  ScratchDir dir;
  std::string reason;
  std::FILE* f = open_file("CASO1.PLO", "w+b", reason);
  ASSERT_NE(f, nullptr) << reason;
  const int64_t far = int64_t{5} << 30;  // only seeking: nothing is written there
  ASSERT_TRUE(seek_stream(f, far));
  EXPECT_EQ(stream_position(f), far);
  ASSERT_TRUE(seek_stream(f, 0));
  ASSERT_EQ(std::fwrite("0123456789", 1, 10, f), 10u);
  EXPECT_EQ(stream_position(f), 10);
  ASSERT_EQ(std::fflush(f), 0);
  EXPECT_TRUE(truncate_stream(f, 4));
  std::fclose(f);
  EXPECT_EQ(fs::file_size("CASO1.PLO"), 4u);
}

}  // namespace
}  // namespace grelha::platform
