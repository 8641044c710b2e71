// The CSV tables of a load case.
#include "results/case_csv_files.h"

#include <cmath>

#include "kit/csv_writer.h"
#include "loading/fixed_end_actions.h"
#include "loading/side_file_names.h"
#include "run/fatal_error.h"

namespace grelha {
namespace {

// Writes the results of one load case as four separate CSV tables. One index ties everything
// together: this enum, the table descriptions, the names, the paths and the open streams all use
// the same order, so a table added or moved must change in each of them. The constructor opens the
// files and writes the headings, the add methods append rows to the stream of their own table, and
// close() must come last, because that is where a failed write is reported.
enum Table : size_t { kDisplacements, kEndForces, kResultants, kForcesAlongBars };

// A node is free only when its three codes are all 1; codes -1, 1, 1 (a spring in Z) already make
// it supported.
bool supported(const std::vector<int32_t>& dof_code, size_t node_index) {
  for (size_t d = 0; d < 3; ++d) {
    if (dof_code[3 * node_index + d] != 1) return true;  // fixed (0) or spring (-1)
  }
  return false;
}

}  // namespace

// The columns must stay in the order in which the add methods list their values, since nothing
// matches the two. The columns "end" and "supported" hold words, and kNumber keeps a unit out of
// their headings.
const std::array<CaseCsvTable, 4> kCaseCsvTables = {{
    {"displacements",
     {{"node", Dimension::kNumber},
      {"w", Dimension::kLength},
      {"rotation_x", Dimension::kRotation},
      {"rotation_y", Dimension::kRotation},
      {"x", Dimension::kLength},
      {"y", Dimension::kLength}}},
    {"end-forces",
     {{"bar", Dimension::kNumber},
      {"end", Dimension::kNumber},
      {"node", Dimension::kNumber},
      {"shear", Dimension::kForce},
      {"bending_moment", Dimension::kMoment},
      {"torque", Dimension::kMoment}}},
    {"resultants",
     {{"node", Dimension::kNumber},
      {"force_z", Dimension::kForce},
      {"moment_x", Dimension::kMoment},
      {"moment_y", Dimension::kMoment},
      {"supported", Dimension::kNumber}}},
    {"forces-along-bars",
     {{"bar", Dimension::kNumber},
      {"x/L", Dimension::kRatio},
      {"x", Dimension::kLength},
      {"shear", Dimension::kForce},
      {"bending_moment", Dimension::kMoment},
      {"torque", Dimension::kMoment}}},
}};

std::string case_csv_name(const std::string& data_stem, const std::string& case_name,
                          const CaseCsvTable& table) {
  return data_stem + "-" + side_file_stem(case_name) + "-" + table.name + ".csv";
}

CaseCsvFiles::CaseCsvFiles(const std::array<std::string, 4>& names,
                           const std::array<std::string, 4>& paths, const CsvStyle& style,
                           const std::array<OutputWrites*, 4>& writes)
    : names_(names), format_(style.format) {
  // The units serve only these headings, so the format alone is kept for the rows.
  for (size_t k = 0; k < files_.size(); ++k) {
    std::string reason;
    if (!files_[k].open(paths[k], writes[k], reason)) {
      // fatal throws, so when the third file fails the first two already exist with their
      // headings.
      fatal(0, names_[k], 0, "cannot create the file: " + reason);
    }
    std::vector<CsvField> heading;
    for (const CsvColumn& c : kCaseCsvTables[k].columns) {
      heading.emplace_back(style.units.column(c.name, c.dimension));
    }
    files_[k] << csv_row(heading, format_);
  }
}

void CaseCsvFiles::add_displacements(int32_t node, const std::array<float, 3>& v, float x,
                                     float y) {
  write_csv_row(files_[kDisplacements], {node, v[0], v[1], v[2], x, y}, format_);
}

void CaseCsvFiles::add_end_forces(int32_t bar, int32_t i, int32_t j, const EndForces& e) {
  std::ostream& out = files_[kEndForces];
  write_csv_row(out, {bar, "initial", i, e[0], e[1], e[2]}, format_);
  write_csv_row(out, {bar, "final", j, e[3], e[4], e[5]}, format_);
}

void CaseCsvFiles::add_resultants(const std::vector<float>& r,
                                  const std::vector<int32_t>& dof_code) {
  std::ostream& out = files_[kResultants];
  // The node count comes from the resultants alone; dof_code must hold three codes for each of
  // these nodes.
  const size_t nodes = r.size() / 3;
  for (size_t n = 0; n < nodes; ++n) {
    write_csv_row(out,
                  {static_cast<int32_t>(n + 1), r[3 * n], r[3 * n + 1], r[3 * n + 2],
                   supported(dof_code, n) ? "yes" : "no"},
                  format_);
  }
}

void CaseCsvFiles::add_forces_along_bars(const std::vector<float>& bar_length,
                                         const BarDiagrams& d) {
  std::ostream& out = files_[kForcesAlongBars];
  const int32_t bar_count = static_cast<int32_t>(bar_length.size());
  for (int32_t b = 1; b <= bar_count; ++b) {
    // The sign is only a printing flag: a length of -2 puts station 4 at x = 0.6.
    const float length = std::fabs(bar_length[static_cast<size_t>(b - 1)]);
    for (int k = 1; k <= kStationCount; ++k) {
      const size_t at = BarDiagrams::at(b, k);
      // The ratio as the listing labels the station (3/10 is 0.3), the
      // distance as the loads were placed.
      const float ratio = static_cast<float>(k - 1) / 10.0f;
      write_csv_row(out, {b, ratio, station_x(k, length), d.shear[at], d.moment[at], d.torque[at]},
                    format_);
    }
  }
}

void CaseCsvFiles::close() {
  for (size_t k = 0; k < files_.size(); ++k) {
    std::string reason;
    // The add methods check no write, so a full disk shows up here; the first failure ends the
    // loop.
    if (!files_[k].close(reason)) {
      fatal(0, names_[k], 0,
            "cannot write the file: " + (reason.empty() ? std::string("unknown error") : reason));
    }
  }
}

}  // namespace grelha
