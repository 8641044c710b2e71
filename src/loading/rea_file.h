// The REA side file of a load case, sequential: record 1 holds the
// direct_load_record, 3 x node_count reals (write_real_vector), written by
// the loading phase; the results phase appends one resultant record per
// node, node 1 first.  The pictures tool reads the finished file.
#pragma once

#include <cstdint>

#include "run/sequential_file.h"

namespace grelha {

struct ResultantRecord {
  int32_t node = 0;
  float force_z = 0.0f;
  float moment_x = 0.0f;
  float moment_y = 0.0f;

  // A resultant record in file order (record_codec.h).
  template <typename Record, typename Self>
  static void items(Record& r, Self& n) {
    r.i32(n.node);
    r.f32(n.force_z);
    r.f32(n.moment_x);
    r.f32(n.moment_y);
  }
};

void write_resultant_record(SequentialFile& file, const ResultantRecord& r);
ResultantRecord read_resultant_record(SequentialFile& file);

// Bytes of the file of a grid of node_count nodes, framing included: with
// record 1 alone (the loading phase's form) and with the resultants.
uintmax_t rea_loads_file_bytes(int32_t node_count);
uintmax_t rea_results_file_bytes(int32_t node_count);

}  // namespace grelha
