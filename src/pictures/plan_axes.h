// The orientation and the scale of a plan: the X and Y axes as two arrows
// (X to the right, Y up, as the data file's coordinates run) and a length
// scale bar of a round length, side by side in a row of the legend.
#pragma once

#include "pictures/plan_frame.h"
#include "kit/units.h"
#include "pictures/xml_writer.h"

namespace grelha {

// The largest length 1, 2 or 5 times a power of ten that is at most
// `most` (positive).
double round_length(double most);

// Draws the axes and the scale bar in a row whose baseline is at.y, from
// at.x; scale: page units per plan unit.  Returns the width used.
double draw_axes_and_scale(XmlWriter& svg, PagePoint at, double scale, const Units& units);

}  // namespace grelha
