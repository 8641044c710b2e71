// The start of every executable of the project, before its command line is
// read: the standard descriptors opened where they were closed, the
// program's own start-up (platform/program_start.h) and the signal cleanup
// that removes its temporaries and lock file on an interrupt.
#pragma once

namespace grelha {

// False when a closed standard descriptor cannot be opened: the program
// then ends with status 2 at once, having opened no file.
bool start_program();

}  // namespace grelha
