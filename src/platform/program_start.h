// What every executable does first where the systems differ (a no-op on
// POSIX).  On Windows: standard output and error in binary mode, so that
// the line ends the program writes reach a file or a pipe as they are (text
// mode would turn every LF into CR LF, the listing's CR LF into CR CR LF);
// and file names read in the ANSI code page, which the C library's fopen
// uses, by std::filesystem as well (it takes the C library's character
// type settings, which start as ISO 8859-1).  Standard input stays in text
// mode, where Ctrl+Z ends the typed answers as Windows users expect.
#pragma once

namespace grelha::platform {

void prepare_program();

}  // namespace grelha::platform
