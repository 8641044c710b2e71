// The records of the displacement work file DES.ARQ.
#include "solver/displacement_file.h"

namespace grelha {

void write_displacements(SequentialFile& file, const std::vector<float>& x) {
  write_real_vector(file, x);
}

std::vector<float> read_displacements(SequentialFile& file, size_t equation_count) {
  return read_real_vector(file, equation_count);
}

}  // namespace grelha
