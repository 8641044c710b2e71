// The keyword table of the geometry: the command loop dispatches by it and
// the pre-scan sizes the node and bar tables by it.
#include "geometry/geometry_keywords.h"

#include "geometry/geometry_commands.h"

namespace grelha {
namespace {

constexpr ScanCount kNodes = ScanCount::kNodes;
constexpr ScanCount kBars = ScanCount::kBars;

// A title record after the first is read by the data-record layout of the
// section before it (by the scan layout in the pre-scan).
constexpr GeometryKeyword kKeywords[] = {
    // keyword, handler, data records, pre-scan {layout, counts, fields, pairs}
    {"NO  ", read_no_section, "(A4,I5,2F10.0)", {"(A4,I5,2F10.0)", kNodes, 1, false}},
    {"NOGL", read_nogl_section, "(A4,3I5,4F10.0)", {"(A4,3I5,4F10.0)", kNodes, 2, false}},
    {"NOGP", read_nogp_section, "(A4,3I5,4F10.0)", {"(A4,3I5,4F10.0)", kNodes, 2, true}},
    {"BAR ", read_bar_section, "(A4,5I5)", {"(A4,5I5)", kBars, 1, false}},
    {"BARG", read_barg_section, "(A4,9I5)", {"(A4,9I5)", kBars, 2, false}},
    {"PROP", read_prop_section, "(A4,2I5,4F10.0)", {"(A4,2I5,3F10.0)"}},
    {"RESG", read_resg_section, "(A4,6I5,3F10.0)", {"(A4,5I5)"}},
    {"RES ", read_res_section, "(A4,4I5,3F10.0)", {"(A4,4I5)"}},
    {"ROT ", read_rot_section, "(A4,3I5)", {"(A4,3I5)"}},
    {"ROTG", read_rotg_section, "(A4,5I5)", {"(A4,5I5)"}},
    {"MATL", read_matl_section, "(A4,I5,4F10.0)", {"(A4,I5,3F10.0)"}},
    {"FIMG", nullptr, {}, {}},
};

}  // namespace

const GeometryKeyword* find_geometry_keyword(std::string_view title) {
  for (const GeometryKeyword& keyword : kKeywords) {
    if (title == keyword.text) return &keyword;
  }
  return nullptr;
}

const GeometryKeyword& scanned_keyword(std::string_view title) {
  const GeometryKeyword* keyword = find_geometry_keyword(title);
  return keyword != nullptr ? *keyword : kKeywords[0];
}

}  // namespace grelha
