// The case record of CAR.ARQ and ESF.ARQ: one integer.
#include "loading/load_vector_file.h"

namespace grelha {

void write_case_number(SequentialFile& file, int32_t case_number) {
  RecordBuilder r;
  r.i32(case_number);
  file.write(r);
}

int32_t read_case_number(SequentialFile& file) {
  RecordParser p = file.next_record();
  const int32_t case_number = p.i32();
  p.finish();
  return case_number;
}

}  // namespace grelha
