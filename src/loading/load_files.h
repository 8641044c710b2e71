// The files the loading phase writes for each load case: the load vector in
// CAR.ARQ, the bar actions in ESF.ARQ, and the two side files named after
// the case, the REA file (negated nodal loads, later the nodal resultants)
// and the PLO file (station values, later the forces along the bars).  The
// solution and results phases read them with these same functions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "run/work_file.h"

namespace grelha {

// CAR.ARQ: per case a record with the case number and a record with the
// equation_count load terms; a last record 0 after a clean last case.
void write_case_number(SequentialFile& file, int32_t case_number);
int32_t read_case_number(SequentialFile& file);
void write_real_vector(SequentialFile& file, const std::vector<float>& values);
// Exactly count reals; fatal when the record holds another number.
std::vector<float> read_real_vector(SequentialFile& file, size_t count);

// ESF.ARQ: per case the case number record (write_case_number) and this
// action record; a last record 0 after a clean last case.
struct ActionRecord {
  std::string plo_name;   // 14 characters
  std::string rea_name;   // 14 characters
  std::string case_name;  // 8 characters
  float transverse_load_sum = 0.0f;
  int32_t bar_count = 0;
  int32_t diagram_flag = 0;
  // 6 per bar, V1 M1 T1 V2 M2 T2: bar b at index 6 (b - 1).
  std::vector<float> bar_end_actions;
};
void write_action_record(SequentialFile& file, const ActionRecord& record);
ActionRecord read_action_record(SequentialFile& file);

// REA file: record 1 holds 3 x node_count reals (write_real_vector); the
// results phase appends one record per node.
struct ResultantRecord {
  int32_t node = 0;
  float force_z = 0.0f;
  float moment_x = 0.0f;
  float moment_y = 0.0f;
};
void write_resultant_record(SequentialFile& file, const ResultantRecord& r);
ResultantRecord read_resultant_record(SequentialFile& file);

// PLO file, direct access, one record per bar.  The loading form has
// 528-byte records (132 four-byte units) holding the part of the bar loads
// in the torque, shear and moment at the 11 stations; the results form
// 544-byte records (136 units) holding the length, then the whole shear,
// moment and torque at the 11 stations.
inline constexpr size_t kLoadingStationBytes = 528;
inline constexpr size_t kResultStationBytes = 544;
inline constexpr int kStationCount = 11;

struct LoadingStations {
  std::array<float, kStationCount> torque{};
  std::array<float, kStationCount> shear{};
  std::array<float, kStationCount> moment{};
};
struct ResultStations {
  float length = 0.0f;
  std::array<float, kStationCount> shear{};
  std::array<float, kStationCount> moment{};
  std::array<float, kStationCount> torque{};
};
void write_loading_stations(DirectFile& file, long bar, const LoadingStations& s);
LoadingStations read_loading_stations(DirectFile& file, long bar);
void write_result_stations(DirectFile& file, long bar, const ResultStations& s);
ResultStations read_result_stations(DirectFile& file, long bar);

// Side file name of a case: the case name up to its first blank, a point
// and the extension ("REA" or "PLO"), blank-padded to 14.  A / or \ in the
// name becomes '_', so that the files stay in the current directory, and so
// does a NUL, which no file name can hold.
std::string side_file_name(const std::string& case_name, const char* extension);
// The case's part of its file names: the case name up to its first blank,
// with / \ and NUL made '_' (CASO/1 gives CASO_1).
std::string side_file_stem(const std::string& case_name);
// The name without its blank padding, as a path to open.
std::string trimmed_name(const std::string& padded);

}  // namespace grelha
