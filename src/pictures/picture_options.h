// What the engineer chooses for every picture: the units printed with the
// values (none by default), the bars the force diagrams draw (all by
// default) and the paper a report page prints on (A4 by default).
#pragma once

#include "kit/units.h"
#include "pictures/bar_selection.h"
#include "pictures/html_page.h"

namespace grelha {

// Above this many bars a picture is drawn in its compact form: a few paths
// and no text per bar, so that a large grid's page stays light.
inline constexpr int kDetailedBarLimit = 1000;

struct PictureOptions {
  Units units;
  BarSelection bars;
  Paper paper = Paper::kA4;  // the sheets the report page prints on
};

}  // namespace grelha
