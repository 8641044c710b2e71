// The rows of the tool's CSV tables.
#include "envelope/envelope_csv.h"

#include <vector>

#include "kit/csv_writer.h"

namespace grelha {
namespace {

// The stem that one quantity's column headings are built on, as in shear_max and shear_max_by, and
// the dimension that picks the unit written in them.
struct Column {
  const char* name;
  Dimension dimension;
};
// The order matters: bars_csv casts an index into this list to Quantity to find the values, so a
// reordered list would put one quantity's figures under another's heading.
const Column kQuantityColumns[kQuantityCount] = {
    {"shear", Dimension::kForce}, {"moment", Dimension::kMoment}, {"torque", Dimension::kMoment}};
// Indexed in step with the component that reactions_csv passes to layout.node().
// concurrent_headings takes arrays of three, so a list of another length would not compile.
const Column kResultantColumns[kResultantCount] = {{"force_z", Dimension::kForce},
                                                   {"moment_x", Dimension::kMoment},
                                                   {"moment_y", Dimension::kMoment}};
const Column kDisplacementColumns[kDisplacementCount] = {{"w", Dimension::kLength},
                                                         {"rotation_x", Dimension::kRotation},
                                                         {"rotation_y", Dimension::kRotation}};

// What gives an extreme as origin() writes it, each moving load's position
// given by its distance along the lane in place of its number, to 4-byte
// precision: a label, not a figure to compute with (0.3, not the
// 0.30000000000000004 of three steps of 0.1).
std::string origin_at_distances(const EnvelopeReport& report, size_t set, size_t entry,
                                bool largest, const CsvFormat& format) {
  // Works by recursion: an envelope hands over to the set that governs the entry, a combination
  // adds the text of each of its moving terms, and a case or a moving load ends the descent. The
  // set and the entry are used as indexes unchecked, so both must exist in the report.
  const ResultSet& s = report.sets[set];
  switch (s.kind) {
    case ResultSet::Kind::kCase:
      return s.name;
    case ResultSet::Kind::kMoving: {
      // For a moving load this is a position number counted from 1. An envelope keeps the index of
      // one of report.sets in the same arrays, so the value can be read only together with the
      // kind.
      const int32_t at = (largest ? s.largest_at : s.smallest_at)[entry];
      // Only largest_along is tested although smallest_along is read too, so a searched set must
      // have both filled.
      if (!s.largest_along.empty()) {
        // Searched at every position: its distance, and across a lane
        // with a width its offset.
        std::string text =
            s.name + "@" +
            csv_real(static_cast<float>((largest ? s.largest_along : s.smallest_along)[entry]),
                     format);
        if (s.across) {
          text +=
              "," +
              csv_real(static_cast<float>((largest ? s.largest_across : s.smallest_across)[entry]),
                       format);
        }
        return text;
      }
      // The run is found by the set it belongs to, and number 37 reads positions[36]. A number
      // below 1 or past the last position matches no run, and the text ends in @? instead of a
      // distance.
      for (const MovingLoadRun& m : report.moving) {
        if (m.set != set || at < 1 || static_cast<size_t>(at) > m.positions.size()) continue;
        const double distance = m.positions[static_cast<size_t>(at - 1)].distance;
        return s.name + "@" + csv_real(static_cast<float>(distance), format);
      }
      return s.name + "@?";
    }
    case ResultSet::Kind::kCombination: {
      std::string text = s.name;
      // A negative factor swaps the extremes. With -0.5, the combination's largest value takes the
      // moving load's smallest: (factor >= 0.0) == largest is false == true, so the call asks for
      // the smallest. For the combination's smallest it is false == false, which asks for the
      // largest.
      for (const auto& [factor, moving] : s.moving_terms) {
        text +=
            " " + origin_at_distances(report, moving, entry, (factor >= 0.0) == largest, format);
      }
      return text;
    }
    case ResultSet::Kind::kEnvelope:
      return origin_at_distances(
          report, static_cast<size_t>((largest ? s.largest_at : s.smallest_at)[entry]), entry,
          largest, format);
  }
  // Each case above returns, so only a kind outside them gets here.
  return "";
}

// An extreme or a distance of zero is written 0 whatever its sign: a sum
// that met no load, not a signed quantity.
template <typename Real>
CsvField number(Real value) {
  // Minus zero compares equal to 0 and is replaced; other values, NaN included, pass unchanged.
  return CsvField(value == 0 ? Real(0) : value);
}

void extreme_columns(std::vector<CsvField>& row, const EnvelopeReport& report, size_t set,
                     size_t entry, const CsvFormat& format) {
  // Six fields in the order extreme_headings names them. The two functions must change together,
  // or the columns shift against their headings.
  const ResultSet& s = report.sets[set];
  row.insert(row.end(), {number(s.largest[entry]), origin(report.sets, set, entry, true),
                         origin_at_distances(report, set, entry, true, format),
                         number(s.smallest[entry]), origin(report.sets, set, entry, false),
                         origin_at_distances(report, set, entry, false, format)});
}

void extreme_headings(std::vector<CsvField>& row, const Column& c, const Units& units) {
  const std::string q = c.name;
  row.insert(row.end(), {units.column(q + "_max", c.dimension), q + "_max_by",
                         units.column(q + "_max_by_distance", Dimension::kLength),
                         units.column(q + "_min", c.dimension), q + "_min_by",
                         units.column(q + "_min_by_distance", Dimension::kLength)});
}

// The concurrent values, after every other column: for each quantity the
// two others at its largest value, then at its smallest.
void concurrent_columns(std::vector<CsvField>& row, const ResultSet& s, size_t entry) {
  // Each entry owns two neighbouring floats: entry 7 reads with[14] and with[15]. A set without
  // concurrent values has an empty array and gets zeros, which keeps the row as long as its
  // heading.
  const auto at = [&](const std::vector<float>& with, size_t j) {
    return with.empty() ? number(0.0f) : number(with[2 * entry + j]);
  };
  row.insert(row.end(), {at(s.largest_with, 0), at(s.largest_with, 1), at(s.smallest_with, 0),
                         at(s.smallest_with, 1)});
}

void concurrent_headings(std::vector<CsvField>& row, const Column (&columns)[3], int which) {
  // The quantity itself is left out and the others keep their order: for moment (which is 1) this
  // gives moment_max_shear, moment_max_torque, moment_min_shear and moment_min_torque, without
  // units.
  for (const char* extreme : {"_max_", "_min_"}) {
    for (int w = 0; w < 3; ++w) {
      if (w != which) row.push_back(std::string(columns[which].name) + extreme + columns[w].name);
    }
  }
}

}  // namespace

std::string bars_csv(const EnvelopeReport& report, size_t set, const CsvFormat& format) {
  const Units& units = report.options.units;
  std::vector<CsvField> heading{"bar", "station", "x_over_l"};
  // All the extremes come first and all the concurrent values after them; the row loops below make
  // the same two passes.
  for (const Column& q : kQuantityColumns) extreme_headings(heading, q, units);
  for (int q = 0; q < kQuantityCount; ++q) concurrent_headings(heading, kQuantityColumns, q);
  std::string out = csv_row(heading, format);
  const EntryLayout& layout = report.layout;
  for (int32_t b = 1; b <= layout.bar_count; ++b) {
    for (int k = 0; k < kStationCount; ++k) {
      // The cast comes before the division, which would otherwise be done in integers and give 0
      // at every station but the last.
      std::vector<CsvField> row{b, k, number(static_cast<double>(k) / (kStationCount - 1))};
      for (int q = 0; q < kQuantityCount; ++q) {
        extreme_columns(row, report, set, layout.bar(b, static_cast<Quantity>(q), k), format);
      }
      for (int q = 0; q < kQuantityCount; ++q) {
        concurrent_columns(row, report.sets[set], layout.bar(b, static_cast<Quantity>(q), k));
      }
      out += csv_row(row, format);
    }
  }
  return out;
}

std::string reactions_csv(const EnvelopeReport& report, size_t set, const CsvFormat& format) {
  std::vector<CsvField> heading{"node"};
  for (const Column& c : kResultantColumns) extreme_headings(heading, c, report.options.units);
  for (int c = 0; c < kResultantCount; ++c) concurrent_headings(heading, kResultantColumns, c);
  std::string out = csv_row(heading, format);
  for (int32_t n = 1; n <= report.layout.node_count; ++n) {
    // Nodes without a support have no row, so the numbers in the first column can skip.
    if (!report.plan->node(n).supported()) continue;
    std::vector<CsvField> row{n};
    for (int c = 0; c < kResultantCount; ++c) {
      extreme_columns(row, report, set, report.layout.node(n, c), format);
    }
    for (int c = 0; c < kResultantCount; ++c) {
      concurrent_columns(row, report.sets[set], report.layout.node(n, c));
    }
    out += csv_row(row, format);
  }
  return out;
}

std::string displacements_csv(const EnvelopeReport& report, size_t set, const CsvFormat& format) {
  std::vector<CsvField> heading{"node"};
  for (const Column& c : kDisplacementColumns) extreme_headings(heading, c, report.options.units);
  for (int c = 0; c < kDisplacementCount; ++c) {
    concurrent_headings(heading, kDisplacementColumns, c);
  }
  std::string out = csv_row(heading, format);
  for (int32_t n = 1; n <= report.layout.node_count; ++n) {
    // Numbers up to node_count that belong to no defined node are passed over. Unlike in the
    // reactions table, a node needs no support to have its row.
    if (!report.plan->node(n).defined) continue;
    std::vector<CsvField> row{n};
    for (int c = 0; c < kDisplacementCount; ++c) {
      extreme_columns(row, report, set, report.layout.displacement(n, c), format);
    }
    for (int c = 0; c < kDisplacementCount; ++c) {
      concurrent_columns(row, report.sets[set], report.layout.displacement(n, c));
    }
    out += csv_row(row, format);
  }
  return out;
}

std::string positions_csv(const EnvelopeReport& report, const CsvFormat& format) {
  const Units& u = report.options.units;
  std::string out = csv_row({"moving_load", "position", u.column("distance", Dimension::kLength),
                             u.column("x", Dimension::kLength), u.column("y", Dimension::kLength),
                             "wheels_on", "wheels_off", u.column("uniform_off", Dimension::kLength),
                             u.column("load_on_deck", Dimension::kForce)},
                            format);
  for (const MovingLoadRun& m : report.moving) {
    for (size_t k = 0; k < m.positions.size(); ++k) {
      const VehiclePosition& p = m.positions[k];
      // k + 1 is the number that origin_at_distances turns back into positions[at - 1], so a
      // numbered origin can be looked up in this table.
      out += csv_row(
          {m.load->name, k + 1, number(p.distance), number(p.reference.x), number(p.reference.y),
           p.wheels_on, p.wheels_off, number(p.uniform_off), number(p.load_on_deck)},
          format);
    }
  }
  return out;
}

}  // namespace grelha
