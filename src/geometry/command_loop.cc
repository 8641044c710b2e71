// The geometry command loop: the keyword of each title record picks the
// section handler, which reads up to the next title.
#include "geometry/command_loop.h"

#include "geometry/geometry_commands.h"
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
    switch (find_geometry_command(s.title)) {
      case GeometryCommand::kNo: read_no_section(s, data); break;
      case GeometryCommand::kNogl: read_nogl_section(s, data); break;
      case GeometryCommand::kNogp: read_nogp_section(s, data); break;
      case GeometryCommand::kBar: read_bar_section(s, data); break;
      case GeometryCommand::kBarg: read_barg_section(s, data); break;
      case GeometryCommand::kProp: read_prop_section(s, data); break;
      case GeometryCommand::kResg: read_resg_section(s, data); break;
      case GeometryCommand::kRes: read_res_section(s, data); break;
      case GeometryCommand::kRot: read_rot_section(s, data); break;
      case GeometryCommand::kRotg: read_rotg_section(s, data); break;
      case GeometryCommand::kMatl: read_matl_section(s, data); break;
      case GeometryCommand::kFimg: return ReadingEnd::kFimg;
      case GeometryCommand::kUnknown:
        report_error(s,
                     "(/,5X,'***ERRO: TITULO ',A4,' NAO PODE SER ESPECIFICADO','***',/)",
                     {s.title});
        return ReadingEnd::kUnknownTitle;
    }
  }
}

}  // namespace grelha
