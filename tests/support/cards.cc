// The card builders of the tests.
#include "tests/support/cards.h"

#include <cstdio>

namespace grelha {

// Builds fixed-column text, either by gathering fields in a Card or by joining strings already
// formatted. Values formatted here are padded on the left, and one wider than its field is kept
// whole, pushing later columns right.
Card& Card::field(const std::string& value, size_t width) {
  // The comparison keeps the unsigned subtraction from wrapping when the value is longer than the
  // width.
  text_ += blanks(width > value.size() ? width - value.size() : 0) + value;
  return *this;
}

std::string operator+(const std::string& text, const Card& card) {
  return text + static_cast<std::string>(card);
}

std::string card(const std::string& label, std::initializer_list<long> ints,
                 std::initializer_list<const char*> reals) {
  std::string padded = label;
  // Cuts a longer label as well as padding a shorter one, so it takes exactly four characters.
  padded.resize(4, ' ');
  Card c(padded);
  for (long i : ints) c.i(i);
  for (const char* r : reals) c.f(r);
  return c;
}

std::string i5(int v) {
  char b[32];
  std::snprintf(b, sizeof b, "%5d", v);
  return b;
}

std::string f10(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%10.4f", v);
  return b;
}

std::string f10(double v, int decimals) {
  char b[32];
  std::snprintf(b, sizeof b, "%10.*f", decimals, v);
  return b;
}

std::string data(std::initializer_list<std::string> fields) {
  std::string r = "    ";
  for (const std::string& f : fields) r += f;
  return r + "\n";
}

}  // namespace grelha
