// The signal handler removes the registered files and the process ends by
// the signal; a path taken off the list stays; a signal ignored at start
// stays ignored; a held signal waits until it is let through.
// POSIX only: processes, signals, modes and links; the Windows build
// checks its lock and its replacements in platform/ and in the whole runs
// that tests/windows/compare.sh compares.
#ifndef _WIN32
#include "run/signal_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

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

}  // namespace
}  // namespace grelha

#endif  // _WIN32
