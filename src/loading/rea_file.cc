// The records of the REA side file.
#include "loading/rea_file.h"

namespace grelha {

void write_resultant_record(SequentialFile& file, const ResultantRecord& r) {
  write_record(file, r);
}

ResultantRecord read_resultant_record(SequentialFile& file) {
  return read_record<ResultantRecord>(file);
}

uintmax_t rea_loads_file_bytes(int32_t node_count) {
  // One frame encloses three 4-byte reals per node, so 3 nodes give 8 + 36 = 44 bytes.
  return kFrameBytes + 12 * static_cast<uintmax_t>(node_count);
}

uintmax_t rea_results_file_bytes(int32_t node_count) {
  // Each resultant has its own frame, 8 + 16 = 24 bytes, so 3 nodes add 72.
  const uintmax_t resultant = kFrameBytes + fixed_record_bytes<ResultantRecord>();
  return rea_loads_file_bytes(node_count) + resultant * static_cast<uintmax_t>(node_count);
}

}  // namespace grelha
