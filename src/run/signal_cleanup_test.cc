// The signal handler removes the registered files and the process ends by
// the signal; a path taken off the list stays; a signal ignored at start
// stays ignored; a held signal waits until it is let through; the slots
// of paths taken off are used again, however many runs one process makes.
// POSIX only: processes, signals, modes and links; the Windows build
// checks its lock and its replacements in platform/ and in the whole runs
// that tests/windows/compare.sh compares.
#ifndef _WIN32
#include "run/signal_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

void make(const char* path) { std::ofstream(path) << "x"; }

// In the child: three files registered, one taken off again, the signal.
void registered_then_signalled(int signal_number) {
  install_signal_cleanup();
  for (const char* f : {"CG1.ARQ", "VIGA.L.grelha-abc123", "KEEP"}) {
    make(f);
    add_cleanup_path(f);
  }
  remove_cleanup_path("KEEP");
  ::raise(signal_number);
  std::_Exit(0);
}

TEST(SignalCleanup, EachSignalRemovesTheFilesAndEndsTheProcessAsItWould) {
  for (int s : kSignals) {
    ScratchDir dir;
    EXPECT_EXIT(registered_then_signalled(s), ::testing::KilledBySignal(s), "") << strsignal(s);
    EXPECT_FALSE(fs::exists("CG1.ARQ")) << strsignal(s);
    EXPECT_FALSE(fs::exists("VIGA.L.grelha-abc123")) << strsignal(s);
    EXPECT_TRUE(fs::exists("KEEP")) << strsignal(s);
  }
}

TEST(SignalCleanup, ASignalIgnoredAtStartStaysIgnored) {
  ScratchDir dir;
  EXPECT_EXIT(
      {
        ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
        install_signal_cleanup();
        make("CG1.ARQ");
        add_cleanup_path("CG1.ARQ");
        ::raise(SIGHUP);
        std::_Exit(fs::exists("CG1.ARQ") ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SignalCleanup, AHeldSignalWaitsForTheEndOfTheHold) {
  ScratchDir dir;
  EXPECT_EXIT(
      {
        install_signal_cleanup();
        make("CG1.ARQ");
        add_cleanup_path("CG1.ARQ");
        {
          SignalsHeld held;
          ::raise(SIGTERM);
          if (!fs::exists("CG1.ARQ")) std::_Exit(5);
        }
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(fs::exists("CG1.ARQ"));
}

// Names of every length from short to past the first slot buffers, so
// that reused slots get longer paths than they held before.
std::string churn_name(int k) { return "T" + std::to_string(k) + std::string(size_t(k % 97), 'x'); }

// Many runs in one process, each listing a few dozen files and taking them
// off again: the list grows to the most listed at once and no further.
TEST(SignalCleanup, PathsTakenOffFreeTheirSlotsForLaterOnes) {
  ScratchDir dir;
  const CleanupListUse before = cleanup_list_use();
  constexpr int kAtOnce = 40, kRuns = 500;
  size_t slots_after_first_run = 0;
  for (int run = 0; run < kRuns; ++run) {
    for (int k = 0; k < kAtOnce; ++k) add_cleanup_path(churn_name(run * kAtOnce + k));
    EXPECT_EQ(cleanup_list_use().listed, before.listed + kAtOnce);
    for (int k = 0; k < kAtOnce; ++k) remove_cleanup_path(churn_name(run * kAtOnce + k));
    if (run == 0) slots_after_first_run = cleanup_list_use().slots;
  }
  const CleanupListUse after = cleanup_list_use();
  EXPECT_EQ(after.listed, before.listed);
  EXPECT_GE(slots_after_first_run, before.listed + kAtOnce);
  EXPECT_EQ(after.slots, slots_after_first_run);
}

TEST(SignalCleanup, APathListedTwiceIsListedOnceAndTakenOffOnce) {
  ScratchDir dir;
  const size_t before = cleanup_list_use().listed;
  add_cleanup_path("CG1.ARQ");
  add_cleanup_path("CG1.ARQ");
  add_cleanup_path((fs::current_path() / "CG1.ARQ").string());
  EXPECT_EQ(cleanup_list_use().listed, before + 1);
  remove_cleanup_path("CG1.ARQ");
  EXPECT_EQ(cleanup_list_use().listed, before);
}

// In the child: thousands of paths listed and taken off, files on disk
// among them; then more files listed at once than a first block holds, one
// taken off again, and the signal.
void reused_then_signalled() {
  install_signal_cleanup();
  for (int k = 0; k < 5000; ++k) {
    if (k % 1000 == 0) make(churn_name(k).c_str());
    add_cleanup_path(churn_name(k));
    if (k % 7 == 6) {
      for (int j = k - 6; j <= k; ++j) remove_cleanup_path(churn_name(j));
    }
  }
  for (int k = 4998; k < 5000; ++k) remove_cleanup_path(churn_name(k));
  for (int k = 0; k < 100; ++k) {
    const std::string name = "F" + std::to_string(k) + ".grelha-abc123";
    make(name.c_str());
    add_cleanup_path(name);
  }
  remove_cleanup_path("F50.grelha-abc123");
  ::raise(SIGTERM);
  std::_Exit(0);
}

TEST(SignalCleanup, AfterMuchReuseTheHandlerRemovesWhatIsListedAndNothingElse) {
  ScratchDir dir;
  EXPECT_EXIT(reused_then_signalled(), ::testing::KilledBySignal(SIGTERM), "");
  for (int k = 0; k < 100; ++k) {
    const std::string name = "F" + std::to_string(k) + ".grelha-abc123";
    EXPECT_EQ(fs::exists(name), k == 50) << name;
  }
  for (int k = 0; k < 5000; k += 1000) EXPECT_TRUE(fs::exists(churn_name(k))) << churn_name(k);
}

#ifdef __linux__
// The lock, listed first but in a slot after others that were freed and
// listed again, is still the last file the handler removes (the order of
// the removals as the directory's inotify events give it).
TEST(SignalCleanup, TheOldestPathListedIsRemovedLast) {
  ScratchDir dir;
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, ".", IN_DELETE), 0);
  EXPECT_EXIT(
      {
        install_signal_cleanup();
        for (int k = 0; k < 10; ++k) add_cleanup_path(churn_name(k));
        make("GRELHA.LCK");
        add_cleanup_path("GRELHA.LCK");
        for (int k = 0; k < 10; ++k) remove_cleanup_path(churn_name(k));
        for (int k = 0; k < 20; ++k) {
          const std::string name = "F" + std::to_string(k);
          make(name.c_str());
          add_cleanup_path(name);
        }
        ::raise(SIGTERM);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  std::vector<std::string> removed;
  alignas(inotify_event) char events[64 * 1024];
  const ssize_t n = ::read(watch, events, sizeof events);
  for (ssize_t at = 0; at < n;) {
    const auto* e = reinterpret_cast<const inotify_event*>(events + at);
    if (e->len > 0) removed.emplace_back(e->name);
    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
  }
  ::close(watch);
  ASSERT_EQ(removed.size(), 21u);
  EXPECT_EQ(removed.back(), "GRELHA.LCK");
}
#endif

}  // namespace
}  // namespace grelha

#endif  // _WIN32
