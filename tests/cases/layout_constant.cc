// Compiled by the tests of the layout check (tests/CMakeLists.txt), not
// linked: a constant layout is checked while it compiles, so that with
// GRELHA_MALFORMED defined (a layout without its closing parenthesis) this
// file does not compile, and without it it does.
#include "run/layout_text.h"

#ifdef GRELHA_MALFORMED
constexpr grelha::LayoutText kLine = "(4X,I4,11X,F11.7";
#else
constexpr grelha::LayoutText kLine = "(4X,I4,11X,F11.7)";
#endif

int main() { return static_cast<int>(kLine.text().size()); }
