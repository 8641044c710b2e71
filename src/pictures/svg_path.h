// Path data of the pictures: a page point as SVG numbers and a polyline
// through points, the form every line and outline of the pictures takes.
#pragma once

#include <string>
#include <vector>

#include "pictures/plan_frame.h"

namespace grelha {

// "x y", each number by xml_number.
std::string point_text(PagePoint p);

// "M p0 L p1 L p2 ...", with " Z" when closed.
std::string polyline(const std::vector<PagePoint>& points, bool closed);

}  // namespace grelha
