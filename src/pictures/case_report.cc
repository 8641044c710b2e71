// Checking a case's listing against its side files, and finding its
// extremes.
#include "pictures/case_report.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pictures/force_extremes.h"
#include "pictures/force_kind.h"
#include "results/report_layouts.h"
#include "run/fatal_error.h"
#include "run/files_of_run.h"
#include "run_files/printed_fields.h"

namespace grelha {
namespace {

// A case's side file values are printed with the listing's own layouts and compared, text by text,
// with what the listing holds; the first difference ends the report through disagree. Only then
// are the extremes searched, with the displacements taken from the listing's texts, the bar forces
// from the 4-byte values and the reactions from the printed resultants. The printed texts built at
// the start thus serve the checks, the reaction search and the entries shown.
constexpr const char* kNotOneRun = ": the listing and the side files are not of one run of grelha";

// The search for the largest and the smallest of a sequence of values in
// listing order; a later value takes the place only when it is strictly
// beyond.
struct ExtremeSearch {
  // Until this is set, high and low mean nothing; the first value offered becomes both largest and
  // smallest, so a case with only negative values still gets its largest.
  bool any = false;
  double high = 0.0, low = 0.0;
  ExtremeEntry largest, smallest;

  void offer(double v, const std::string& text, int32_t item, int station) {
    if (!any || v > high) {
      high = v;
      largest = {text, item, station};
    }
    if (!any || v < low) {
      low = v;
      smallest = {text, item, station};
    }
    any = true;
  }
  // The entries into the row, less one negligible beside the other.
  void finish(ExtremeRow& row) const {
    // Both ends are measured against the greater magnitude. With moments from 0 to 20 the
    // magnitude is 20, so the smallest, 0, is dropped and its entry stays empty.
    const double magnitude = std::max(std::fabs(high), std::fabs(low));
    if (any && !negligible(high, magnitude)) row.largest = largest;
    if (any && !negligible(low, magnitude)) row.smallest = smallest;
  }
};

// A printed number, or false for asterisks (a value too wide for its field).
bool printed_number(const std::string& text, double& v) {
  // strtod on an empty text would stop at its terminating NUL and pass the test below as a number.
  if (text.empty()) return false;
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  // The whole text must be consumed: on asterisks strtod stops at the first one, so the result is
  // false.
  return end != nullptr && *end == '\0';
}

// Searches one column of per-node texts, where entry n belongs to node n + 1. counted needs an
// entry for each of them; a node it leaves out adds nothing to unprinted either.
ExtremeRow node_row(const char* quantity, Dimension unit,
                    const std::vector<std::array<std::string, 3>>& values, size_t column,
                    const std::vector<bool>& counted) {
  ExtremeRow row;
  row.quantity = quantity;
  row.unit = unit;
  ExtremeSearch s;
  for (size_t n = 0; n < values.size(); ++n) {
    if (!counted[n]) continue;
    double v = 0.0;
    if (!printed_number(values[n][column], v)) {
      ++row.unprinted;
      continue;
    }
    s.offer(v, values[n][column], static_cast<int32_t>(n + 1), -1);
  }
  s.finish(row);
  return row;
}

// The extremes of a force over every station of every bar, from the 4-byte
// values of the PLO file; the texts are their printed forms.
ExtremeRow force_row(const ForceKindRow& force, size_t column, const CaseResults& results,
                     const CaseReport& report) {
  ExtremeRow row;
  row.quantity = force.column;
  row.unit = force.dimension;
  row.by_bar = true;
  ExtremeSearch s;
  for (size_t b = 0; b < results.stations.size(); ++b) {
    // force.values is a member pointer that picks the force's array in the record. column must
    // name the same force in the report's texts, since value and text are paired below.
    const auto& values = results.stations[b].*force.values;
    for (size_t k = 0; k < values.size(); ++k) {
      const std::string& text = report.stations[b][k][column];
      // Only tells whether the text is a number. The search compares the stored value, so 5.0004
      // beats 5.0001 though both print as 5.000.
      double printed = 0.0;
      if (!printed_number(text, printed)) {
        ++row.unprinted;
        continue;
      }
      s.offer(static_cast<double>(values[k]), text, static_cast<int32_t>(b + 1),
              static_cast<int>(k));
    }
  }
  s.finish(row);
  return row;
}

[[noreturn]] void disagree(const std::string& listing_path, long record, const std::string& printed,
                           const std::string& held, const std::string& what) {
  fatal(kListingUnit, listing_path, record,
        "prints " + printed + " where " + held + " for " + what + kNotOneRun);
}

// Compares texts, not numbers, so a difference in the last printed digit counts. resultants_record
// is the record of node 1: with 100 there, a mismatch at node 3 is reported at record 102. The
// printed case must hold a row for each resultant of the report.
void check_resultants(const CaseReport& report, const PrintedCase& printed,
                      const std::string& listing_path) {
  const char* names[] = {"the force Z", "the moment X", "the moment Y"};
  for (size_t n = 0; n < report.resultants.size(); ++n) {
    for (size_t d = 0; d < 3; ++d) {
      if (report.resultants[n][d] == printed.resultants[n][d]) continue;
      disagree(listing_path, printed.resultants_record + static_cast<long>(n),
               printed.resultants[n][d], report.rea_file + " holds " + report.resultants[n][d],
               std::string(names[d]) + " of node " + std::to_string(n + 1));
    }
  }
  // A listing without the equilibrium line has no sum to compare.
  if (printed.has_equilibrium && printed.equilibrium[0] != report.reaction_sum) {
    disagree(listing_path, printed.equilibrium_record, printed.equilibrium[0],
             "the resultants of " + report.rea_file + " add up to " + report.reaction_sum,
             "the sum of the reactions");
  }
}

void check_stations(const CaseReport& report, const PrintedCase& printed,
                    const std::string& listing_path) {
  // The loop follows the bars the listing printed, so a bar of the PLO file that was not printed
  // is not compared.
  for (const PrintedStations& ps : printed.stations) {
    if (ps.bar < 1 || static_cast<size_t>(ps.bar) > report.stations.size()) continue;
    const auto& held = report.stations[static_cast<size_t>(ps.bar - 1)];
    for (size_t k = 0; k < held.size(); ++k) {
      for (size_t f = 0; f < 3; ++f) {
        if (held[k][f] == ps.values[k][f]) continue;
        // Stations take one record each from ps.record on: station 4 of a bar starting at record
        // 300 is reported at 304.
        disagree(listing_path, ps.record + static_cast<long>(k), ps.values[k][f],
                 report.plo_file + " holds " + held[k][f],
                 "bar " + std::to_string(ps.bar) + " at " + std::to_string(k) + "/10");
      }
    }
  }
}

}  // namespace

CaseReport make_case_report(const GridPlan& plan, const CaseResults& results,
                            const PrintedCase& printed, const std::string& listing_path) {
  CaseReport r;
  r.case_name = results.case_name;
  r.base_name = results.base_name;
  r.rea_file = results.rea_file;
  r.plo_file = results.plo_file;
  const FieldPrinter station_line(kStationLine);
  r.stations.resize(results.stations.size());
  for (size_t b = 0; b < results.stations.size(); ++b) {
    const ResultStations& s = results.stations[b];
    for (size_t k = 0; k < s.shear.size(); ++k) {
      const std::vector<std::string> f = station_line(
          {static_cast<int>(b + 1), static_cast<int>(k), s.shear[k], s.moment[k], s.torque[k]});
      // Fields 0 and 1 are the bar and station numbers; the forces follow in the listing's order,
      // which the column numbers of force_row rely on.
      r.stations[b][k] = {f[2], f[3], f[4]};
    }
  }
  const FieldPrinter resultant_line(kResultantLine);
  float reaction_sum = 0.0f;  // in node order, in 4-byte reals, as the results phase adds it
  for (const ResultantRecord& rr : results.resultants) {
    const std::vector<std::string> f =
        resultant_line({rr.node, rr.force_z, rr.moment_x, rr.moment_y});
    r.resultants.push_back({f[1], f[2], f[3]});
    // The order and the precision both matter: 16777216 + 1 + 1 stays 16777216 in 4-byte reals,
    // while a sum in doubles would give 16777218 and fail the check against the listing.
    reaction_sum = reaction_sum + rr.force_z;
  }
  // Only the first field is used; the zeros just fill the other two of the layout.
  r.reaction_sum = printed_fields(kEquilibriumCheck, {reaction_sum, 0.0f, 0.0f}).at(0);
  check_resultants(r, printed, listing_path);
  check_stations(r, printed, listing_path);

  const std::vector<bool> every_node(plan.nodes.size(), true);
  std::vector<bool> supported_z(plan.nodes.size(), false);
  for (size_t n = 0; n < plan.nodes.size(); ++n) {
    // Without this filter the 0.000 of a free node could win as the smallest reaction and then be
    // dropped as negligible, hiding the real one: 2.500 in a beam with reactions 7.5 and 2.5.
    supported_z[n] = plan.nodes[n].defined && plan.nodes[n].support[0] != Support::kFree;
  }
  r.extremes.push_back(
      node_row("DESLOC Z", Dimension::kLength, printed.displacements, 0, every_node));
  r.extremes.push_back(
      node_row("ROTACAO X", Dimension::kRotation, printed.displacements, 1, every_node));
  r.extremes.push_back(
      node_row("ROTACAO Y", Dimension::kRotation, printed.displacements, 2, every_node));
  // The listing's column order: shear, bending moment, torque.
  r.extremes.push_back(force_row(force_kind_row(ForceKind::kShear), 0, results, r));
  r.extremes.push_back(force_row(force_kind_row(ForceKind::kMoment), 1, results, r));
  r.extremes.push_back(force_row(force_kind_row(ForceKind::kTorque), 2, results, r));
  // Column 0 of the resultants is the force Z.
  r.extremes.push_back(node_row("REACAO Z", Dimension::kForce, r.resultants, 0, supported_z));
  return r;
}

}  // namespace grelha
