// Tests only: the census of the layout texts of a source tree.  Every
// string literal that becomes a LayoutText (run/layout_text.h) outside a
// constant is found where it is handed over and parsed with the program's
// own check_layout, so that a malformed layout fails a test, not a user's
// run.  The functions that take a layout are found by their LayoutText
// parameters (a new wrapper is found as it is written); whatever makes a
// LayoutText in a way the census cannot follow is a problem of its own:
// a LayoutText variable that is not constexpr, a layout made at run time
// (LayoutText::unchecked), a LayoutText parameter without a name to call it
// by (a lambda, a function type), a function that returns one, a template
// argument, and a struct holding one that is built at run time.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace grelha::testing {

struct SourceText {
  std::string name;  // for the problems
  std::string text;
};

struct CensusProblem {
  std::string file;
  int line = 0;
  std::string what;
};

struct LayoutCensus {
  std::set<std::string> takers;  // the functions and classes that take a layout
  size_t checked_literals = 0;   // literals parsed, every one well formed
  std::vector<CensusProblem> problems;
};

LayoutCensus take_layout_census(const std::vector<SourceText>& sources);

}  // namespace grelha::testing
