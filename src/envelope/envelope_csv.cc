// Writing the CSV files.
#include "envelope/envelope_csv.h"

#include <charconv>

namespace grelha {
namespace {

// Builds the CSV tables of a report as strings: the extremes along the bars, the extremes at the
// supports, and the positions of the moving loads. The tables of extremes share one pair of
// helpers, one for the headings and one for the values, which must keep the same four columns in
// the same order. Numbers and free text pass through csv_number and csv_text, so that neither can
// break a row.
const char* const kQuantityColumns[kQuantityCount] = {"shear", "moment", "torque"};
// The order matters here and above: headings follow the array, while values are fetched by the
// same index through the layout.
const char* const kResultantColumns[kResultantCount] = {"force_z", "moment_x", "moment_y"};

template <typename T>
std::string shortest(T value) {
  if (value == 0) return "0";  // minus zero too
  char buffer[64];
  // Without a format, to_chars writes the fewest digits that read back to the same value, with a
  // point for the decimals whatever the locale.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

// Adds four fields, each led by its comma, so the row must already hold its first column. The
// origins are text and may need quoting.
void extreme_columns(std::string& row, const EnvelopeReport& report, size_t set, size_t entry) {
  const ResultSet& s = report.sets[set];
  row += "," + csv_number(s.largest[entry]) + "," +
         csv_text(origin(report.sets, set, entry, true)) + "," + csv_number(s.smallest[entry]) +
         "," + csv_text(origin(report.sets, set, entry, false));
}

void extreme_headings(std::string& row, const char* quantity) {
  const std::string q = quantity;
  row += "," + q + "_max," + q + "_max_by," + q + "_min," + q + "_min_by";
}

}  // namespace

// The float overload keeps the digits short: 0.1f gives 0.1, whereas widened to double it would
// give 0.10000000149011612.
std::string csv_number(float value) { return shortest(value); }
std::string csv_number(double value) { return shortest(value); }

std::string csv_text(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside the field is doubled, so a"b becomes "a""b" within the outer quotes.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string bars_csv(const EnvelopeReport& report, size_t set) {
  std::string out = "bar,station,x_over_l";
  for (const char* q : kQuantityColumns) extreme_headings(out, q);
  out += "\n";
  const EntryLayout& layout = report.layout;
  for (int32_t b = 1; b <= layout.bar_count; ++b) {
    for (int k = 0; k < kStationCount; ++k) {
      // Bars count from 1 but stations from 0; dividing by one less than the count puts the first
      // station at 0 and the last at 1.
      std::string row = std::to_string(b) + "," + std::to_string(k) + "," +
                        csv_number(static_cast<double>(k) / (kStationCount - 1));
      for (int q = 0; q < kQuantityCount; ++q) {
        extreme_columns(row, report, set, layout.bar(b, static_cast<Quantity>(q), k));
      }
      out += row + "\n";
    }
  }
  return out;
}

std::string reactions_csv(const EnvelopeReport& report, size_t set) {
  std::string out = "node";
  for (const char* c : kResultantColumns) extreme_headings(out, c);
  out += "\n";
  for (int32_t n = 1; n <= report.layout.node_count; ++n) {
    // Nodes without a support get no row, so a row's place in the table does not give its node
    // number.
    if (!report.plan->node(n).supported()) continue;
    std::string row = std::to_string(n);
    for (int c = 0; c < kResultantCount; ++c) {
      extreme_columns(row, report, set, report.layout.node(n, c));
    }
    out += row + "\n";
  }
  return out;
}

std::string positions_csv(const EnvelopeReport& report) {
  std::string out =
      "moving_load,position,distance,x,y,wheels_on,wheels_off,uniform_off,load_on_deck\n";
  for (const MovingLoadRun& m : report.moving) {
    for (size_t k = 0; k < m.positions.size(); ++k) {
      const VehiclePosition& p = m.positions[k];
      // The position number starts again at 1 for each moving load, so a row is identified by the
      // name and the number together.
      out += csv_text(m.load->name) + "," + std::to_string(k + 1) + "," + csv_number(p.distance) +
             "," + csv_number(p.reference.x) + "," + csv_number(p.reference.y) + "," +
             std::to_string(p.wheels_on) + "," + std::to_string(p.wheels_off) + "," +
             csv_number(p.uniform_off) + "," + csv_number(p.load_on_deck) + "\n";
    }
  }
  return out;
}

}  // namespace grelha
