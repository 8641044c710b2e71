// The PLO side file of a load case, direct access, one record per bar
// (record number = bar number), in two forms.  The loading phase writes
// 528-byte records (132 four-byte units) holding the part of the bar loads
// in the torque, shear and moment at the 11 stations.  The results phase
// reads them and rewrites the file in 544-byte records (136 units) holding
// the length, then the whole shear, moment and torque at the stations, the
// form the pictures tool reads.
#pragma once

#include <array>
#include <cstddef>

#include "run/direct_file.h"

namespace grelha {

inline constexpr size_t kLoadingStationBytes = 528;
inline constexpr size_t kResultStationBytes = 544;
inline constexpr int kStationCount = 11;

struct LoadingStations {
  std::array<float, kStationCount> torque{};
  std::array<float, kStationCount> shear{};
  std::array<float, kStationCount> moment{};

  // The loading form in file order (record_codec.h).
  template <typename Record, typename Self>
  static void items(Record& r, Self& s) {
    r.f32s(s.torque);
    r.f32s(s.shear);
    r.f32s(s.moment);
  }
};

struct ResultStations {
  float length = 0.0f;
  std::array<float, kStationCount> shear{};
  std::array<float, kStationCount> moment{};
  std::array<float, kStationCount> torque{};

  // The results form in file order (record_codec.h).
  template <typename Record, typename Self>
  static void items(Record& r, Self& s) {
    r.f32(s.length);
    r.f32s(s.shear);
    r.f32s(s.moment);
    r.f32s(s.torque);
  }
};

void write_loading_stations(DirectFile& file, long bar, const LoadingStations& s);
// The record of `bar` in its loading form laid out for
// DirectFile::write_records, appended to `records`.
void lay_out_loading_stations(const DirectFile& file, long bar, const LoadingStations& s,
                              std::string& records);
LoadingStations read_loading_stations(DirectFile& file, long bar);
void write_result_stations(DirectFile& file, long bar, const ResultStations& s);
// The same of the results form.
void lay_out_result_stations(const DirectFile& file, long bar, const ResultStations& s,
                             std::string& records);
ResultStations read_result_stations(DirectFile& file, long bar);

}  // namespace grelha
