// The geometry command loop: the keyword of each title record picks the
// row of the keyword table, whose handler reads up to the next title.
#include "geometry/command_loop.h"

#include "geometry/geometry_keywords.h"

namespace grelha {

ReadingEnd run_geometry_commands(GeometryState& s, RecordReader& data,
                                 const std::string& grid_name) {
  report_line(s, "(5X,75('-'),/,5X,'GERACAO DA GEOMETRIA DA GRELHA: ',A20,/,5X,75('-'),/,/,/)",
              {grid_name});
  // Only the first title record is read by "(A4)"; every later one is read
  // by the layout of the section before it.
  s.title = data.read("(A4)").a(0);
  for (;;) {
    const GeometryKeyword* keyword = find_geometry_keyword(s.title);
    if (keyword == nullptr) {
      report_error(s, "(/,5X,'***ERRO: TITULO ',A4,' NAO PODE SER ESPECIFICADO','***',/)",
                   {s.title});
      return ReadingEnd::kUnknownTitle;
    }
    if (keyword->ends_reading()) return ReadingEnd::kFimg;
    DataSection section(data, keyword->layout);
    keyword->read_section(s, section);
    s.title = section.next_keyword();
  }
}

}  // namespace grelha
