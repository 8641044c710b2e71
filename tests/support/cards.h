// Tests only: card-image records of a data file built in memory, field by
// field (Card), from lists of fields (card, data) or one field at a time
// (i5, f10), as the geometry, loading and pictures tests write them.
#pragma once

#include <initializer_list>
#include <string>

namespace grelha {

inline std::string blanks(size_t n) { return std::string(n, ' '); }
inline std::string dots(size_t n) { return std::string(n, '.'); }

// One card-image record built field by field: integers right-justified in
// 5 columns, reals (given as their text) in 10, after the 4-column label.
class Card {
 public:
  explicit Card(const std::string& label = "    ") : text_(label) {}
  Card& i(long value) { return field(std::to_string(value), 5); }
  Card& f(const std::string& value) { return field(value, 10); }
  Card& skip(size_t columns) {
    text_ += blanks(columns);
    return *this;
  }
  operator std::string() const { return text_ + "\n"; }

 private:
  Card& field(const std::string& value, size_t width);
  std::string text_;
};

std::string operator+(const std::string& text, const Card& card);

// A title record: the keyword alone.
inline std::string title(const std::string& keyword) { return keyword + "\n"; }

// A card from its label (padded or cut to columns 1 to 4), its integer
// fields, then its real fields given as text.
std::string card(const std::string& label, std::initializer_list<long> ints,
                 std::initializer_list<const char*> reals = {});

// Card-image fields: an I5 and an F10.0 field (four decimals written).
std::string i5(int v);
std::string f10(double v);
std::string f10(double v, int decimals);
// A data record: blank columns 1 to 4, then the fields.
std::string data(std::initializer_list<std::string> fields);

}  // namespace grelha
