// The lines of the tool's listing that its report page takes up too: the
// extremes of a combination or an envelope at each station of a bar and
// for each resultant of a supported node, the positions of a moving load,
// and the texts of the combinations and envelopes.  The listing writes
// these lines; the page cuts the same lines into their fields, so that the
// two never disagree on a digit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "envelope/envelope_report.h"
#include "kit/units.h"
#include "run/layout_text.h"
#include "run/layout_writer.h"

namespace grelha {

inline constexpr const char* kQuantityTitles[kQuantityCount] = {"ESFORCO CORTANTE",
                                                                "MOMENTO FLETOR", "MOMENTO TORCOR"};
inline constexpr const char* kResultantNames[kResultantCount] = {"FORCA Z", "MOMENTO X",
                                                                 "MOMENTO Y"};
inline constexpr const char* kDisplacementNames[kDisplacementCount] = {"DESLOC Z", "ROTACAO X",
                                                                       "ROTACAO Y"};
// Their units, for the pictures and the page.
inline constexpr Dimension kQuantityUnits[kQuantityCount] = {Dimension::kForce, Dimension::kMoment,
                                                             Dimension::kMoment};
inline constexpr Dimension kResultantUnits[kResultantCount] = {
    Dimension::kForce, Dimension::kMoment, Dimension::kMoment};
inline constexpr Dimension kDisplacementUnits[kDisplacementCount] = {
    Dimension::kLength, Dimension::kRotation, Dimension::kRotation};

// The text padded with blanks to the width (a longer text as it is).
std::string left(const std::string& text, size_t width);

// A position of a moving load (k from 1): its number, distance, reference
// point, wheels on and off the deck, length of uniform load off it and the
// load on it.
inline constexpr LayoutText kPositionLine = "(5X,I7,3(F11.3),I11,I8,F10.3,F12.3)";
std::vector<Value> position_values(const VehiclePosition& p, size_t k);

// The lines of the extremes of one set: at a station, the bar, the
// station, the largest value and what gives it, the smallest and what
// gives it; for a node, the node, the resultant's name and the same.  The
// origin columns are as wide as the longest origin text of the set.
class SetLines {
 public:
  SetLines(const EnvelopeReport& report, size_t set);

  size_t origin_width() const { return width_; }
  // The origin texts of the values are padded to the width: their edit
  // is an A without a width.
  // After the origins, the concurrent values: the two other quantities of
  // the place with the largest value, then with the smallest.
  static constexpr LayoutText kBarLayout = "(5X,I4,5X,I2,'/10',F14.3,2X,A,F14.3,2X,A,4F11.3)";
  static constexpr LayoutText kNodeLayout = "(5X,I4,3X,A9,F12.3,2X,A,F14.3,2X,A,4F11.3)";
  // A displacement of a node, with seven decimals as grelha lists them.
  static constexpr LayoutText kDisplacementLayout = "(5X,I4,3X,A9,F12.7,2X,A,F14.7,2X,A,4F11.7)";
  LayoutText bar_layout() const { return kBarLayout; }
  LayoutText node_layout() const { return kNodeLayout; }
  // Bar and node from 1, station and component from 0.
  std::vector<Value> bar_values(int32_t b, Quantity q, int k) const;
  std::vector<Value> node_values(int32_t n, int c) const;
  std::vector<Value> displacement_values(int32_t n, int c) const;

 private:
  std::vector<Value> values(size_t entry, Value first, Value second) const;

  const EnvelopeReport& report_;
  size_t set_;
  size_t width_;
};

// The short names of the quantities in the concurrent columns' headings,
// 11 characters each, as the listing prints its station forces.
inline constexpr const char* kQuantityShort[kQuantityCount] = {"   CORTANTE", "  M FLETOR",
                                                               "  M TORCOR"};
inline constexpr const char* kResultantShort[kResultantCount] = {"    FORCA Z", "  MOMENTO X",
                                                                 "  MOMENTO Y"};
// The headings of the four concurrent columns of quantity `which` of the
// names given: the two others, twice.
std::string concurrent_heading(const char* const (&names)[3], int which);

// "COMBINACAO " or "ENVOLTORIA ", before the set's name in a heading.
const char* set_kind_title(const ResultSet& s);

// "ELU = 1.350 x PESO + 1.500 x TREM" and "ENV: ELUC ELUB", as listed.
std::string combination_text(const Combination& c);
std::string envelope_text(const EnvelopeSet& e);

}  // namespace grelha
