// The page of every picture: the plan fitted into one drawing area, the
// SVG element sized to the frame, a white background and the title band
// (the first line larger), and the width a page needs for the texts that
// run along it from the left margin.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pictures/plan_frame.h"
#include "pictures/xml_writer.h"

namespace grelha {

inline constexpr const char* kFontFamily = "DejaVu Sans, Arial, Helvetica, sans-serif";

// Every picture draws the plan into the same area, under a title band of
// the same height (for three lines; more lines widen it), on a page
// kMinPageWidth wide: as wide as a printed report's text, so that a
// picture prints at about its own size and its smallest text, kSmallestText
// page units, at no less than kSmallestPrintedPoints.
inline constexpr double kDrawingWidth = 600.0;
inline constexpr double kDrawingHeight = 460.0;
inline constexpr double kTitleBand = 64.0;
inline constexpr double kTitleLine = 16.0;
inline constexpr double kMinPageWidth = 680.0;
inline constexpr double kSmallestText = 10.0;
// The titles and the legends begin this far from the left edge, and keep
// as far from the right one.
inline constexpr double kPageMargin = 16.0;
inline constexpr double kTitleSize = 13.0;
inline constexpr double kSubtitleSize = 10.0;

// The plan at the scale that fits it into the drawing area.
PlanFrame fit_drawing(const GridPlan& plan);
// The drawing placed on its page: margin round the nodes, the title band
// above, the footer below, the page at least min_width wide.
void place_drawing(PlanFrame& frame, double margin, double footer, double min_width = kMinPageWidth,
                   size_t title_lines = 3);

void place_drawing(PlanFrame& frame, const PageMargins& margins, double footer, double min_width,
                   size_t title_lines);

// The title band of that many lines.
double title_band(size_t title_lines);

// The title lines cut to a page of that width: a line too long is broken
// after its " | " separators, into as many lines as it needs.
std::vector<std::string> fitted_titles(const std::vector<std::string>& title_lines, double width);

// Where a text of size `size` that starts at x is expected to end.
double text_end(double x, std::string_view text, double size);
// Where the longest of the title lines ends.
double titles_end(const std::vector<std::string>& title_lines);
// The width of a page that holds texts ending at `end`: its own when they
// end on it; else wider, with the right margin after them (a long file
// name, case name or unit widens the page instead of being cut off).
double width_holding(double page_width, double end);

// Opens the SVG element with the page size, the background and the title
// lines.  end_page closes it.
void begin_page(XmlWriter& svg, const PlanFrame& frame,
                const std::vector<std::string>& title_lines);
void end_page(XmlWriter& svg);

}  // namespace grelha
