// Card-image records written by the input layout that reads them back, as
// tools that make data files for grelha write them: text fields as they
// stand, integers right-justified, reals (F10.0 and the like) in the
// shortest text that reads back as the same 4-byte real.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/layout_text.h"

namespace grelha {

// One value of a record, in layout order.
struct CardValue {
  enum class Kind { kText, kInt, kReal };
  Kind kind = Kind::kInt;
  std::string text;
  long integer = 0;
  double real = 0.0;

  CardValue(long v) : integer(v) {}  // NOLINT: records list their integers plainly
  CardValue(int v) : integer(v) {}   // NOLINT
  CardValue(double v) : kind(Kind::kReal), real(v) {}  // NOLINT
  static CardValue of_text(std::string t) {
    CardValue v(0L);
    v.kind = Kind::kText;
    v.text = std::move(t);
    return v;
  }
};

// A real in at most `width` columns: the shortest text that reads back as
// the same 4-byte real, or the nearest that fits.
std::string card_real(double value, size_t width = 10);

// The record of `values` by an input layout such as "(A4,3I5,4F10.0)": an
// A field takes its text padded or cut to its width, an I field its integer
// (one that does not fit is a programming error), an F field its real in
// one column less than the field (a blank before it) where that keeps its
// 4-byte value, else in the whole field, as card_real gives it.
// Trailing blanks are dropped: the reader pads a short record.
std::string card_record(LayoutText layout, const std::vector<CardValue>& values);

}  // namespace grelha
