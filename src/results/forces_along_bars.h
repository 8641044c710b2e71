// Forces along the bars of a load case: shear, bending moment and torque at
// the eleven stations, from the loading phase's station values of the bar
// loads (PLO file, loading form) plus the part due to the end forces; the
// report of the bars that ask for it, and the PLO file rewritten in its
// results form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loading/plo_file.h"
#include "results/bar_end_forces.h"
#include "run/output_unit.h"

namespace grelha {

// 11 values per bar: bar b, station k at element 11 (b - 1) + (k - 1).
struct BarDiagrams {
  std::vector<float> shear;
  std::vector<float> moment;
  std::vector<float> torque;

  static size_t at(int32_t bar, int station) {
    return static_cast<size_t>(kStationCount) * static_cast<size_t>(bar - 1) +
           static_cast<size_t>(station - 1);
  }
};

// The station values of the bar loads of bars 1 to bar_count, from the PLO
// file open in its loading form.
BarDiagrams read_bar_diagrams(DirectFile& plo, int32_t bar_count);

// Adds the part of the end forces E of bar b: the initial-end shear and
// torque at every station, the moment on the straight line from E(2) to
// E(5).
void add_end_forces_to_diagrams(BarDiagrams& diagrams, int32_t bar, const EndForces& e);

// Rewrites record b of the PLO file (open in its results form) for every
// bar, and prints the stations of each bar whose signed length is negative;
// the heading only when diagram_flag is nonzero.
void write_bar_diagrams(OutputUnit* listing, DirectFile& plo, int32_t diagram_flag,
                        const std::vector<float>& bar_length, const BarDiagrams& diagrams);
// Its two halves, for the listing formatted in pieces: every PLO record
// rewritten, and the printed stations of bars first + 1 to end (no
// heading).
void write_result_station_records(DirectFile& plo, const std::vector<float>& bar_length,
                                  const BarDiagrams& diagrams);
// The PLO records of bars first + 1 to end laid out one after another, as
// DirectFile::write_records takes them from record first + 1.
std::string result_station_records(const DirectFile& plo, const std::vector<float>& bar_length,
                                   const BarDiagrams& diagrams, int32_t first, int32_t end);
void write_printed_stations(OutputUnit* listing, const std::vector<float>& bar_length,
                            const BarDiagrams& diagrams, int32_t first, int32_t end);

}  // namespace grelha
