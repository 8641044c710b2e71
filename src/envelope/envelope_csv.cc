// The rows of the tool's CSV tables.
#include "envelope/envelope_csv.h"

#include <vector>

#include "kit/csv_writer.h"

namespace grelha {
namespace {

const char* const kQuantityColumns[kQuantityCount] = {"shear", "moment", "torque"};
const char* const kResultantColumns[kResultantCount] = {"force_z", "moment_x", "moment_y"};

// An extreme or a distance of zero is written 0 whatever its sign: a sum
// that met no load, not a signed quantity.
template <typename Real>
CsvField number(Real value) {
  return CsvField(value == 0 ? Real(0) : value);
}

void extreme_columns(std::vector<CsvField>& row, const EnvelopeReport& report, size_t set,
                     size_t entry) {
  const ResultSet& s = report.sets[set];
  row.insert(row.end(), {number(s.largest[entry]), origin(report.sets, set, entry, true),
                         number(s.smallest[entry]), origin(report.sets, set, entry, false)});
}

void extreme_headings(std::vector<CsvField>& row, const std::string& quantity) {
  row.insert(row.end(),
             {quantity + "_max", quantity + "_max_by", quantity + "_min", quantity + "_min_by"});
}

}  // namespace

std::string bars_csv(const EnvelopeReport& report, size_t set) {
  std::vector<CsvField> heading{"bar", "station", "x_over_l"};
  for (const char* q : kQuantityColumns) extreme_headings(heading, q);
  std::string out = csv_row(heading);
  const EntryLayout& layout = report.layout;
  for (int32_t b = 1; b <= layout.bar_count; ++b) {
    for (int k = 0; k < kStationCount; ++k) {
      std::vector<CsvField> row{b, k, number(static_cast<double>(k) / (kStationCount - 1))};
      for (int q = 0; q < kQuantityCount; ++q) {
        extreme_columns(row, report, set, layout.bar(b, static_cast<Quantity>(q), k));
      }
      out += csv_row(row);
    }
  }
  return out;
}

std::string reactions_csv(const EnvelopeReport& report, size_t set) {
  std::vector<CsvField> heading{"node"};
  for (const char* c : kResultantColumns) extreme_headings(heading, c);
  std::string out = csv_row(heading);
  for (int32_t n = 1; n <= report.layout.node_count; ++n) {
    if (!report.plan->node(n).supported()) continue;
    std::vector<CsvField> row{n};
    for (int c = 0; c < kResultantCount; ++c) {
      extreme_columns(row, report, set, report.layout.node(n, c));
    }
    out += csv_row(row);
  }
  return out;
}

std::string positions_csv(const EnvelopeReport& report) {
  std::string out = csv_row({"moving_load", "position", "distance", "x", "y", "wheels_on",
                             "wheels_off", "uniform_off", "load_on_deck"});
  for (const MovingLoadRun& m : report.moving) {
    for (size_t k = 0; k < m.positions.size(); ++k) {
      const VehiclePosition& p = m.positions[k];
      out += csv_row({m.load->name, k + 1, number(p.distance), number(p.reference.x),
                      number(p.reference.y), p.wheels_on, p.wheels_off, number(p.uniform_off),
                      number(p.load_on_deck)});
    }
  }
  return out;
}

}  // namespace grelha
