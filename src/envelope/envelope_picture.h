// The envelope of one force over the plan of the grid: along every bar the
// curve of the largest value and the curve of the smallest, drawn
// perpendicular to the bar to one scale for the whole grid with the band
// between them shaded, on the diagram page of grelha-svg (its bar axes,
// supports, hinges, extreme values, units, axes and length scale).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "envelope/envelope_report.h"
#include "pictures/force_kind.h"

namespace grelha {

Quantity quantity_of(ForceKind kind);

std::string draw_envelope_picture(const EnvelopeReport& report, size_t set, ForceKind kind,
                                  std::string_view source);

// The elevations of the report's girders for the set: the curves of the
// largest and the smallest M, V and T along each.
std::vector<std::string> draw_envelope_girders(const EnvelopeReport& report, size_t set,
                                               std::string_view source);

}  // namespace grelha
