// The page of a diagram along the bars, the same for the forces of a load
// case (grelha-svg) and for the envelope of a combination (grelha-envelope):
// the plan fitted with room beyond the largest ordinate for its value and
// unit, one scale of ordinates for the whole grid, the titles, the bar axes
// (the bars not drawn thin and light), supports, hinges and extreme values,
// and below the drawing the keys of its colours, the scale of the
// ordinates, the axes and a length scale.  Above kDetailedBarLimit bars the
// page takes its compact form: a few paths, no text per bar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/diagram_labels.h"
#include "pictures/force_extremes.h"
#include "pictures/force_kind.h"
#include "pictures/node_directions.h"
#include "pictures/page_bar.h"
#include "pictures/picture_options.h"
#include "pictures/plan_frame.h"
#include "pictures/xml_writer.h"
#include "run_files/grid_plan.h"

namespace grelha {

inline constexpr const char* kPositiveColour = "#1f5fbf";  // and an envelope's largest
inline constexpr const char* kNegativeColour = "#c62828";  // and an envelope's smallest

struct DiagramPage {
  // Fitted and placed on the page, the extremes of the bars drawn found
  // and the scale of the ordinates set from them.
  DiagramPage(const GridPlan& plan, ForceKind kind, const PictureOptions& options,
              const StationCurves& curves);

  const GridPlan& plan;
  ForceKind kind;
  const PictureOptions& options;
  const StationCurves& curves;
  PlanFrame frame;
  double margin = 0.0;        // beside the nodes: the largest ordinate and its value
  PageMargins margins;        // fitted to where the ordinates reach, with room for the texts
  double height = 0.0;        // the page length of the largest ordinate
  std::vector<PageBar> bars;  // bar b at b - 1
  std::vector<bool> drawn;
  bool compact = false;
  Extremes extremes;
  double factor = 0.0;     // page units per unit of force; 0: nothing to draw
  size_t title_lines = 3;  // the title band's

  // The unit of the force, empty when none was given.
  std::string unit() const;
  // What its texts must not cover: every bar line and support symbol.
  Obstacles obstacles() const;
  // The drawing placed on a page at least min_width wide, centred on it,
  // and the bars with it.
  void place(double min_width);

 private:
  PageMargins fitted_margins(double room, double reactions) const;
};

// "GRELHA: name | what | MOMENTO FLETOR (M) [kN·m]".
std::string diagram_title(const DiagramPage& page, const std::string& what);
// "source | the bars drawn | the extremes".
std::string diagram_subtitle(const DiagramPage& page, std::string_view source);
// Opens the page with that title and subtitle, widened first when they
// would not fit on it.
void begin_diagram_page(XmlWriter& svg, DiagramPage& page, const std::string& what,
                        std::string_view source);

// One path per bar with its values in a tooltip; in the compact form one
// path for the bars drawn and one for the others, without tooltips.
void draw_diagram_bars(XmlWriter& svg, const DiagramPage& page);

// The symbol of every supported node, with its tooltip (node n at n - 1).
void draw_diagram_supports(XmlWriter& svg, const DiagramPage& page, const NodeDirections& room,
                           const std::vector<std::string>& tooltips);
void draw_diagram_hinges(XmlWriter& svg, const DiagramPage& page);

// The extreme values written, where they cover no reaction: every bar's
// or, in the compact form, the grid's two.
std::vector<Label> diagram_labels(const DiagramPage& page,
                                  const std::vector<ReactionBlock>& reactions);
void draw_diagram_labels(XmlWriter& svg, const std::vector<Label>& labels);

// A ring at the tip of the grid's largest and of its most negative
// ordinate, written or not (a dense grid leaves no room for their values,
// which the subtitle gives).
void draw_extreme_marks(XmlWriter& svg, const DiagramPage& page);
inline constexpr const char* kExtremeKey = "EXTREMOS DA GRELHA";

// A key of the legend at x: a filled swatch, a stroke or the text alone in
// the colour, then the text.
struct LegendKey {
  enum class Swatch { kFill, kStroke, kTextOnly, kRing };
  double x = 0.0;
  Swatch swatch = Swatch::kFill;
  const char* colour = "#000000";
  const char* text = "";
};

// The keys with the scale of the ordinates, then the axes and the length
// scale of the plan below them.  The scale of the ordinates follows the
// keys on their line; on a page too narrow for it, its value goes on a
// second line below the first, where the axes and the length scale leave
// room.
void draw_diagram_legend(XmlWriter& svg, const DiagramPage& page,
                         const std::vector<LegendKey>& keys);

}  // namespace grelha
