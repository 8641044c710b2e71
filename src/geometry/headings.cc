// The heading records of the data file.
#include "geometry/headings.h"

#include "run/layout_writer.h"

namespace grelha {

Headings read_headings(RunIo& io, int32_t report_unit, bool first_reading) {
  Headings h;
  RecordReader& data = *io.data;
  do {
    // Option records land in project too and are overwritten by the next read, so the loop ends
    // holding the first record that does not start with OPTE.
    h.project = data.read("(60A1)").chars(0, 60);
  } while (h.project.compare(0, 4, "OPTE") == 0);
  h.client = data.read("(60A1)").chars(0, 60);
  // Only the printing depends on the pass; the records are consumed either way.
  if (first_reading) {
    write_layout(io.unit(report_unit), "(/,5X,'PROJETO:',1X,60A1,/,5X,'CLIENTE:',1X,60A1,/,/,/)",
                 {Value::chars(h.project), Value::chars(h.client)});
  }
  h.grid_name = data.read("(A20)").a(0);
  return h;
}

}  // namespace grelha
