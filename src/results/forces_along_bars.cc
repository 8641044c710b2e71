// Forces along the bars: station values of the loads plus the end-force
// part, the station report and the results form of the PLO file.
#include "results/forces_along_bars.h"

#include <cmath>

#include "results/report_layouts.h"
#include "run/check.h"
#include "run/layout_writer.h"

namespace grelha {

BarDiagrams read_bar_diagrams(DirectFile& plo, int32_t bar_count) {
  const size_t values = static_cast<size_t>(kStationCount) * static_cast<size_t>(bar_count);
  BarDiagrams d;
  d.shear.assign(values, 0.0f);
  d.moment.assign(values, 0.0f);
  d.torque.assign(values, 0.0f);
  for (int32_t b = 1; b <= bar_count; ++b) {
    const LoadingStations s = read_loading_stations(plo, b);
    for (int k = 1; k <= kStationCount; ++k) {
      const size_t ks = static_cast<size_t>(k - 1);
      d.torque[BarDiagrams::at(b, k)] = s.torque[ks];
      d.shear[BarDiagrams::at(b, k)] = s.shear[ks];
      d.moment[BarDiagrams::at(b, k)] = s.moment[ks];
    }
  }
  return d;
}

/*
 * add_end_forces_to_diagrams
 *   Inputs: the end forces E of bar b (V1 M1 T1 V2 M2 T2).
 *   For the stations k = 1..11, with the station ratio r a 4-byte real that
 *   starts at 0.0 and grows by 0.1 by 4-byte addition (its last value is
 *   1.0000001, not 1):
 *     shear(b,k)   = E(1) + shear(b,k)
 *     moment(b,k)  = ((E(5) - E(2)) r + E(2)) + moment(b,k)
 *     torque(b,k)  = E(3) + torque(b,k)
 *   The loads' own station values already carry the steps of the diagram;
 *   the end forces add a constant shear and torque and a straight moment
 *   line.  E(4) and E(6) are not used.
 */
void add_end_forces_to_diagrams(BarDiagrams& diagrams, int32_t bar, const EndForces& e) {
  GRELHA_CHECK(BarDiagrams::at(bar, kStationCount) < diagrams.shear.size(),
               "bar outside the station tables");
  float r = 0.0f;
  for (int k = 1; k <= kStationCount; ++k) {
    const size_t at = BarDiagrams::at(bar, k);
    diagrams.shear[at] = e[0] + diagrams.shear[at];
    diagrams.moment[at] = ((e[4] - e[1]) * r + e[1]) + diagrams.moment[at];
    diagrams.torque[at] = e[2] + diagrams.torque[at];
    r = 0.1f + r;
  }
}

namespace {

void write_bar_stations(OutputUnit* listing, int32_t bar, const BarDiagrams& d) {
  write_layout(listing, "(' ')");
  for (int k = 1; k <= kStationCount; ++k) {
    const size_t at = BarDiagrams::at(bar, k);
    write_layout(listing, kStationLine, {bar, k - 1, d.shear[at], d.moment[at], d.torque[at]});
  }
}

ResultStations result_stations(float length, int32_t bar, const BarDiagrams& d) {
  ResultStations s;
  s.length = std::fabs(length);
  for (int k = 1; k <= kStationCount; ++k) {
    const size_t ks = static_cast<size_t>(k - 1);
    s.shear[ks] = d.shear[BarDiagrams::at(bar, k)];
    s.moment[ks] = d.moment[BarDiagrams::at(bar, k)];
    s.torque[ks] = d.torque[BarDiagrams::at(bar, k)];
  }
  return s;
}

}  // namespace

void write_bar_diagrams(OutputUnit* listing, DirectFile& plo, int32_t diagram_flag,
                        const std::vector<float>& bar_length, const BarDiagrams& diagrams) {
  if (diagram_flag != 0) {
    write_layout(listing, kStationsHeading);
  }
  write_result_station_records(plo, bar_length, diagrams);
  write_printed_stations(listing, bar_length, diagrams, 0, static_cast<int32_t>(bar_length.size()));
}

// Every record is rewritten, so that the file holds the results form only.
void write_result_station_records(DirectFile& plo, const std::vector<float>& bar_length,
                                  const BarDiagrams& diagrams) {
  const int32_t bar_count = static_cast<int32_t>(bar_length.size());
  for (int32_t b = 1; b <= bar_count; ++b) {
    write_result_stations(plo, b,
                          result_stations(bar_length[static_cast<size_t>(b - 1)], b, diagrams));
  }
}

std::string result_station_records(const DirectFile& plo, const std::vector<float>& bar_length,
                                   const BarDiagrams& diagrams, int32_t first, int32_t end) {
  std::string records;
  records.reserve(static_cast<size_t>(end - first) * kResultStationBytes);
  for (int32_t b = first + 1; b <= end; ++b) {
    lay_out_result_stations(
        plo, b, result_stations(bar_length[static_cast<size_t>(b - 1)], b, diagrams), records);
  }
  return records;
}

// A negative length asks for the printed stations.
void write_printed_stations(OutputUnit* listing, const std::vector<float>& bar_length,
                            const BarDiagrams& diagrams, int32_t first, int32_t end) {
  for (int32_t b = first + 1; b <= end; ++b) {
    if (bar_length[static_cast<size_t>(b - 1)] < 0.0f) write_bar_stations(listing, b, diagrams);
  }
}

}  // namespace grelha
