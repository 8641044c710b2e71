// The pre-scan: every section read by its scan layout, the node and bar
// number fields raising the two maxima.
#include "geometry/pre_scan.h"

#include <algorithm>
#include <string>

#include "geometry/geometry_keywords.h"

namespace grelha {
namespace {

enum class Raises { kNothing, kNodes, kBars };

struct ScanRule {
  const char* layout;
  Raises raises;
  int fields;       // how many number fields from column 5 raise the maximum
  bool pairs;       // NOGP: records taken in pairs
};

ScanRule scan_rule(GeometryCommand command) {
  switch (command) {
    case GeometryCommand::kNogl: return {"(A4,3I5,4F10.0)", Raises::kNodes, 2, false};
    case GeometryCommand::kNogp: return {"(A4,3I5,4F10.0)", Raises::kNodes, 2, true};
    case GeometryCommand::kBar:  return {"(A4,5I5)", Raises::kBars, 1, false};
    case GeometryCommand::kBarg: return {"(A4,9I5)", Raises::kBars, 2, false};
    case GeometryCommand::kProp: return {"(A4,2I5,3F10.0)", Raises::kNothing, 0, false};
    case GeometryCommand::kResg: return {"(A4,5I5)", Raises::kNothing, 0, false};
    case GeometryCommand::kRes:  return {"(A4,4I5)", Raises::kNothing, 0, false};
    case GeometryCommand::kRot:  return {"(A4,3I5)", Raises::kNothing, 0, false};
    case GeometryCommand::kRotg: return {"(A4,5I5)", Raises::kNothing, 0, false};
    case GeometryCommand::kMatl: return {"(A4,I5,3F10.0)", Raises::kNothing, 0, false};
    case GeometryCommand::kNo:
    case GeometryCommand::kUnknown:
    case GeometryCommand::kFimg: break;
  }
  return {"(A4,I5,2F10.0)", Raises::kNodes, 1, false};
}

void raise(const ScanRule& rule, const Fields& f, TableExtents& extents) {
  int32_t& maximum = rule.raises == Raises::kNodes ? extents.node_count : extents.bar_count;
  for (int k = 1; k <= rule.fields; ++k) {
    maximum = std::max(maximum, f.i(static_cast<size_t>(k)));
  }
}

}  // namespace

TableExtents pre_scan(RecordReader& data) {
  TableExtents extents;
  std::string title = data.read("(A4)").a(0);
  for (;;) {
    const GeometryCommand command = find_geometry_command(title);
    if (command == GeometryCommand::kFimg) return extents;
    const ScanRule rule = scan_rule(command);
    for (;;) {
      Fields f = data.read(rule.layout);
      if (!is_blank_label(f.a(0))) {
        title = f.a(0);
        break;
      }
      if (rule.raises != Raises::kNothing) raise(rule, f, extents);
      if (rule.pairs) {
        // The second record of a pair, whatever its columns 1 to 4 hold.
        Fields second = data.read(rule.layout);
        raise(rule, second, extents);
      }
    }
  }
}

}  // namespace grelha
