// Cases, moving loads, combinations and envelopes, entry by entry.
#include "envelope/result_sets.h"

#include <cassert>
#include <cstdio>

namespace grelha {

// Lays analysis results out as flat lists, one slot per entry, and folds those lists into largest
// and smallest values that can be traced to their cause. case_values lists one load case;
// case_set, or moving_set followed by add_position, makes a set from such lists; combine adds sets
// with factors and envelope_of takes the extremes among them. Entries are matched by index alone,
// so sets joined together must share one layout. Sets also refer to one another by index into the
// same vector, whose order must hold until origin has followed those indices.
std::vector<float> case_values(const EntryLayout& layout, const CaseResults& results) {
  // Starts at zero, so an entry that neither loop below writes reads as 0.
  std::vector<float> values(layout.size());
  for (int32_t b = 1; b <= layout.bar_count; ++b) {
    // Bars and nodes count from 1, their records from 0.
    const ResultStations& s = results.stations[static_cast<size_t>(b - 1)];
    for (int k = 0; k < kStationCount; ++k) {
      const auto station = static_cast<size_t>(k);
      values[layout.bar(b, Quantity::kShear, k)] = s.shear[station];
      values[layout.bar(b, Quantity::kMoment, k)] = s.moment[station];
      values[layout.bar(b, Quantity::kTorque, k)] = s.torque[station];
    }
  }
  for (int32_t n = 1; n <= layout.node_count; ++n) {
    const ResultantRecord& r = results.resultants[static_cast<size_t>(n - 1)];
    values[layout.node(n, 0)] = r.force_z;
    values[layout.node(n, 1)] = r.moment_x;
    values[layout.node(n, 2)] = r.moment_y;
  }
  return values;
}

// Finds the two values that belong with an entry: the other quantities at the same station of the
// same bar, or the other two components at the same node. The array has room for two, so
// kQuantityCount must not exceed 3.
std::array<size_t, 2> entry_companions(const EntryLayout& layout, size_t entry) {
  const size_t stations = static_cast<size_t>(layout.bar_count) * kQuantityCount * kStationCount;
  std::array<size_t, 2> c{};
  size_t n = 0;
  if (entry < stations) {
    const size_t k = entry % kStationCount;
    const size_t q = (entry / kStationCount) % kQuantityCount;
    // The bar's first entry. With q = 1 the companions are base + k and base + 2 * kStationCount +
    // k.
    const size_t base = entry - q * kStationCount - k;
    for (size_t w = 0; w < kQuantityCount; ++w) {
      if (w != q) c[n++] = base + w * kStationCount + k;
    }
    return c;
  }
  // Resultants and displacements alike: three a node.
  const size_t d = (entry - stations) % 3;
  // For instance, the entry 7 places past the stations has d = 1, and its companions lie 6 and 8
  // places past them.
  for (size_t w = 0; w < 3; ++w) {
    if (w != d) c[n++] = entry - d + w;
  }
  return c;
}

// Without a layout largest_with stays empty, which combine and envelope_of test for. The smallest
// side is not filled here; they read it through low() and low_with().
ResultSet case_set(const std::string& name, std::vector<float> values, const EntryLayout* layout) {
  ResultSet s;
  s.kind = ResultSet::Kind::kCase;
  s.name = name;
  if (layout) s.largest_with.resize(2 * values.size());
  for (size_t i = 0; layout && i < values.size(); ++i) {
    const std::array<size_t, 2> c = entry_companions(*layout, i);
    s.largest_with[2 * i] = values[c[0]];
    s.largest_with[2 * i + 1] = values[c[1]];
  }
  // Moved only now, because the loop above still reads the companions from values.
  s.largest = std::move(values);
  return s;
}

ResultSet moving_set(const std::string& name) {
  ResultSet s;
  s.kind = ResultSet::Kind::kMoving;
  s.name = name;
  return s;
}

// Positions are numbered from 1 in the order of the calls. The comparisons are strict, so a tie
// keeps the earlier position: 3, 5, 5 gives a largest of 5 at position 2.
void add_position(ResultSet& moving, const std::vector<float>& values) {
  const int32_t position = ++moving.positions;
  if (position == 1) {
    moving.largest = values;
    moving.smallest = values;
    moving.largest_at.assign(values.size(), 1);
    moving.smallest_at.assign(values.size(), 1);
    return;
  }
  assert(values.size() == moving.largest.size());
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] > moving.largest[i]) {
      moving.largest[i] = values[i];
      moving.largest_at[i] = position;
    }
    if (values[i] < moving.smallest[i]) {
      moving.smallest[i] = values[i];
      moving.smallest_at[i] = position;
    }
  }
}

// Needs at least one term, since the first one's set fixes the size. Sums are kept in double and
// rounded to float once, at the end.
ResultSet combine(const std::string& name, const std::vector<ResultSet>& sets,
                  const std::vector<Term>& terms) {
  ResultSet c;
  c.kind = ResultSet::Kind::kCombination;
  c.name = name;
  const size_t size = sets[terms.front().set].largest.size();
  std::vector<double> largest(size, 0.0), smallest(size, 0.0);
  std::vector<double> largest_with(2 * size, 0.0), smallest_with(2 * size, 0.0);
  for (const Term& t : terms) {
    const ResultSet& s = sets[t.set];
    // Kept with its factor so that origin can name the position behind the combined value.
    if (s.kind == ResultSet::Kind::kMoving) c.moving_terms.emplace_back(t.factor, t.set);
    // A negative factor swaps the extremes: with -1.5 on a set running from -4 to 10, the largest
    // gains 6 and the smallest -15.
    const bool up = t.factor >= 0.0;
    const std::vector<float>& high = up ? s.largest : s.low();
    const std::vector<float>& low = up ? s.low() : s.largest;
    const std::vector<float>& high_with = up ? s.largest_with : s.low_with();
    const std::vector<float>& low_with = up ? s.low_with() : s.largest_with;
    for (size_t i = 0; i < size; ++i) {
      largest[i] += t.factor * static_cast<double>(high[i]);
      smallest[i] += t.factor * static_cast<double>(low[i]);
    }
    // The concurrent values of the position each term's extreme stands at.
    for (size_t i = 0; i < 2 * size && !high_with.empty(); ++i) {
      largest_with[i] += t.factor * static_cast<double>(high_with[i]);
      smallest_with[i] += t.factor * static_cast<double>(low_with[i]);
    }
  }
  c.largest.resize(size);
  c.smallest.resize(size);
  for (size_t i = 0; i < size; ++i) {
    c.largest[i] = static_cast<float>(largest[i]);
    c.smallest[i] = static_cast<float>(smallest[i]);
  }
  c.largest_with.resize(2 * size);
  c.smallest_with.resize(2 * size);
  for (size_t i = 0; i < 2 * size; ++i) {
    c.largest_with[i] = static_cast<float>(largest_with[i]);
    c.smallest_with[i] = static_cast<float>(smallest_with[i]);
  }
  return c;
}

// Needs at least one member. Here largest_at and smallest_at hold indices into sets, not
// positions, and on a tie the earlier member stays.
ResultSet envelope_of(const std::string& name, const std::vector<ResultSet>& sets,
                      const std::vector<size_t>& members) {
  ResultSet e;
  e.kind = ResultSet::Kind::kEnvelope;
  e.name = name;
  const ResultSet& first = sets[members.front()];
  e.largest = first.largest;
  e.smallest = first.low();
  e.largest_with = first.largest_with;
  e.smallest_with = first.low_with();
  // A first member without companions gets zeros, so that a later member's can be written in
  // place.
  e.largest_with.resize(2 * e.largest.size());
  e.smallest_with.resize(2 * e.smallest.size());
  e.largest_at.assign(e.largest.size(), static_cast<int32_t>(members.front()));
  e.smallest_at.assign(e.smallest.size(), static_cast<int32_t>(members.front()));
  for (size_t m = 1; m < members.size(); ++m) {
    const ResultSet& s = sets[members[m]];
    for (size_t i = 0; i < e.largest.size(); ++i) {
      if (s.largest[i] > e.largest[i]) {
        e.largest[i] = s.largest[i];
        e.largest_at[i] = static_cast<int32_t>(members[m]);
        if (!s.largest_with.empty()) {
          e.largest_with[2 * i] = s.largest_with[2 * i];
          e.largest_with[2 * i + 1] = s.largest_with[2 * i + 1];
        }
      }
      if (s.low()[i] < e.smallest[i]) {
        e.smallest[i] = s.low()[i];
        e.smallest_at[i] = static_cast<int32_t>(members[m]);
        if (!s.low_with().empty()) {
          e.smallest_with[2 * i] = s.low_with()[2 * i];
          e.smallest_with[2 * i + 1] = s.low_with()[2 * i + 1];
        }
      }
    }
  }
  return e;
}

std::string distance_text(double d) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", d);
  std::string t = text;
  while (t.size() > 2 && t.back() == '0' && t[t.size() - 2] != '.') t.pop_back();
  // A tiny negative such as -0.00001 rounds to -0.0000 and is trimmed to this.
  if (t == "-0.0") t = "0.0";
  return t;
}

std::string origin(const std::vector<ResultSet>& sets, size_t set, size_t entry, bool largest) {
  const ResultSet& s = sets[set];
  switch (s.kind) {
    case ResultSet::Kind::kCase:
      return s.name;
    case ResultSet::Kind::kMoving: {
      // Read before the distances are considered, so the list must cover the entry even where
      // distances name the place.
      const int32_t at = (largest ? s.largest_at : s.smallest_at)[entry];
      if (at > 0 && !s.across) return s.name + "@" + std::to_string(at);
      if (s.largest_along.empty()) return s.name + "@" + std::to_string(at);
      std::string text =
          s.name + "@" + distance_text((largest ? s.largest_along : s.smallest_along)[entry]);
      if (s.across) {
        text += "," + distance_text((largest ? s.largest_across : s.smallest_across)[entry]);
      }
      return text;
    }
    case ResultSet::Kind::kCombination: {
      std::string text = s.name;
      for (const auto& [factor, moving] : s.moving_terms) {
        // A negative factor took the moving load's opposite extreme, so the side asked for flips:
        // largest with a factor of -1 looks up the smallest.
        text += " " + origin(sets, moving, entry, (factor >= 0.0) == largest);
      }
      return text;
    }
    case ResultSet::Kind::kEnvelope:
      // The stored index leads to the member that gave the extreme, which may itself be a
      // combination or an envelope.
      return origin(sets, static_cast<size_t>((largest ? s.largest_at : s.smallest_at)[entry]),
                    entry, largest);
  }
  return "";
}

}  // namespace grelha
