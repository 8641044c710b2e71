// The files a run must not leave behind when a signal ends it (SIGINT,
// SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ; on Windows Ctrl+C, Ctrl+Break and the
// console's closing: platform/interrupt_cleanup.h): the temporaries of its
// outputs, its work files and its directory lock.  The handler removes
// them with async-signal-safe calls on paths prepared when they were
// registered, then ends the process as the signal would have.
//
// The list is the one piece of process-wide mutable state: a signal
// handler has no other way to reach it.  The handler reads it through
// lock-free atomics only, so that one which interrupts a registration, in
// any thread, still reads whole paths; a path taken off frees its slot for
// the next one, so that a process running many runs (a test, a fuzzer)
// keeps the list as short as the most files one run lists at a time.
#pragma once

#include <cstddef>
#include <string>

#include "platform/interrupt_cleanup.h"

namespace grelha {

// Installs the handler for the five signals, except for those ignored when
// the program started (`nohup` keeps SIGHUP ignored, a shell ignoring
// SIGPIPE gets EPIPE write failures instead).
void install_signal_cleanup();

// Adds a path (made absolute here) to the files the handler removes, or
// takes it off again; a path already listed is listed once.  The oldest
// path on the list (the directory lock, which a run registers first) is
// the last one the handler removes, so that no other run can start in the
// directory before the cleanup is done.
void add_cleanup_path(const std::string& path);
void remove_cleanup_path(const std::string& path);

// The paths listed now and the slots the list has grown to (it never
// shrinks); for the tests.
struct CleanupListUse {
  size_t listed = 0;
  size_t slots = 0;
};
CleanupListUse cleanup_list_use();

// The five signals held back for the life of the object (the renames that
// replace a run's outputs happen together); one that arrives meanwhile is
// delivered when the object goes.
using SignalsHeld = platform::CleanupDeferred;

}  // namespace grelha
