// The bar action work file ESF.ARQ: per load case the case record
// (write_case_number) and the action record below; after a clean last case
// a case record 0.  The loading phase writes it, the results phase reads it
// and drives its case loop by it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loading/load_vector_file.h"
#include "run/files_of_run.h"
#include "run/sequential_file.h"

namespace grelha {

struct ActionRecord {
  std::string plo_name;   // 14 characters
  std::string rea_name;   // 14 characters
  std::string case_name;  // 8 characters
  float transverse_load_sum = 0.0f;
  int32_t bar_count = 0;
  int32_t diagram_flag = 0;
  // 6 per bar, V1 M1 T1 V2 M2 T2: bar b at index 6 (b - 1).
  std::vector<float> bar_end_actions;

  // The action record in file order (record_codec.h).
  template <typename Record, typename Self>
  static void items(Record& r, Self& a) {
    r.text(a.plo_name, kFileNameWidth);
    r.text(a.rea_name, kFileNameWidth);
    r.text(a.case_name, 8);
    r.f32(a.transverse_load_sum);
    r.count(a.bar_count);
    r.i32(a.diagram_flag);
    r.f32s(a.bar_end_actions, 6 * static_cast<size_t>(a.bar_count));
  }
};

void write_action_record(SequentialFile& file, const ActionRecord& record);
ActionRecord read_action_record(SequentialFile& file);

}  // namespace grelha
