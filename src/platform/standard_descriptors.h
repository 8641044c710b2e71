// Descriptors 0, 1 and 2 held open: a program started with one of them
// closed (`grelha >&-`) would otherwise give that number to the first file
// it opens, and the console text would land in a work file.  (Windows'
// C run-time keeps the three numbers taken even without a console or a
// redirection, so there is nothing to do.)
#pragma once

namespace grelha::platform {

// Opens each of descriptors 0, 1 and 2 that is closed on the null device,
// before any file is opened.  False when the null device cannot be opened
// (nothing can then be reported safely).
bool open_closed_standard_descriptors();

}  // namespace grelha::platform
