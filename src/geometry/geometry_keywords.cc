// The keyword table of the geometry command loop.
#include "geometry/geometry_keywords.h"

#include <array>
#include <utility>

namespace grelha {
namespace {

constexpr std::array<std::pair<std::string_view, GeometryCommand>, 12> kKeywords = {{
    {"NO  ", GeometryCommand::kNo},     {"NOGL", GeometryCommand::kNogl},
    {"NOGP", GeometryCommand::kNogp},   {"BAR ", GeometryCommand::kBar},
    {"BARG", GeometryCommand::kBarg},   {"PROP", GeometryCommand::kProp},
    {"RESG", GeometryCommand::kResg},   {"RES ", GeometryCommand::kRes},
    {"ROT ", GeometryCommand::kRot},    {"ROTG", GeometryCommand::kRotg},
    {"MATL", GeometryCommand::kMatl},   {"FIMG", GeometryCommand::kFimg},
}};

}  // namespace

GeometryCommand find_geometry_command(std::string_view title) {
  for (const auto& [keyword, command] : kKeywords) {
    if (title == keyword) return command;
  }
  return GeometryCommand::kUnknown;
}

}  // namespace grelha
