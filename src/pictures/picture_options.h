// What the engineer chooses for every picture: the units printed with the
// values (none by default) and the bars the force diagrams draw (all by
// default).
#pragma once

#include "pictures/bar_selection.h"
#include "kit/units.h"

namespace grelha {

// Above this many bars a picture is drawn in its compact form: a few paths
// and no text per bar, so that a large grid's page stays light.
inline constexpr int kDetailedBarLimit = 1000;

struct PictureOptions {
  Units units;
  BarSelection bars;
};

}  // namespace grelha
