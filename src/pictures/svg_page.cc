// Opening and closing the page of a picture.
#include "pictures/svg_page.h"

#include <algorithm>

#include "pictures/svg_text.h"
#include "pictures/text_place.h"
#include "run/check.h"

namespace grelha {

// Lays out a picture's page: the plan is scaled to the fixed drawing area, then placed on a page
// with margins, title band and footer. The band depends on the number of title lines, so titles
// must be broken before that count is passed on. begin_page takes its size from the frame and
// leaves the svg element open for the drawing until end_page.
PlanFrame fit_drawing(const GridPlan& plan) {
  return fit_plan(plan, kDrawingWidth, kDrawingHeight);
}

void place_drawing(PlanFrame& frame, double margin, double footer, double min_width,
                   size_t title_lines) {
  place_on_page(frame, margin, title_band(title_lines), footer, min_width);
}

void place_drawing(PlanFrame& frame, const PageMargins& margins, double footer, double min_width,
                   size_t title_lines) {
  place_on_page(frame, margins, title_band(title_lines), footer, min_width);
}

double title_band(size_t title_lines) {
  // Three lines give 16 + 3 * 16 = 64, just kTitleBand; four give 80, and fewer than three still
  // get 64.
  return std::max(kTitleBand, 16.0 + kTitleLine * static_cast<double>(title_lines));
}

std::vector<std::string> fitted_titles(const std::vector<std::string>& title_lines, double width) {
  std::vector<std::string> out;
  for (size_t k = 0; k < title_lines.size(); ++k) {
    const double size = k == 0 ? kTitleSize : kSubtitleSize;
    std::string line;
    size_t at = 0;
    const std::string& text = title_lines[k];
    while (at < text.size()) {
      size_t next = text.find(" | ", at);
      // The separator stays with the piece before it, so joined pieces reproduce the text.
      next = next == std::string::npos ? text.size() : next + 3;
      const std::string piece = text.substr(at, next - at);
      std::string trimmed = line + piece;
      while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '|')) {
        trimmed.pop_back();
      }
      // Measured without the trailing separator, which is dropped at a break. A piece too wide by
      // itself stays whole, because an empty line is never broken.
      if (!line.empty() && text_end(kPageMargin, trimmed, size) > width - kPageMargin) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '|')) line.pop_back();
        out.push_back(line);
        line.clear();
      }
      line += piece;
      at = next;
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '|')) line.pop_back();
    // An empty title still yields one empty line and keeps its place.
    out.push_back(line);
  }
  return out;
}

double text_end(double x, std::string_view text, double size) {
  return x + text_width(size, character_count(text));
}

double titles_end(const std::vector<std::string>& title_lines) {
  double end = 0.0;
  for (size_t k = 0; k < title_lines.size(); ++k) {
    // Sizes must match those begin_page draws with.
    end = std::max(end, text_end(kPageMargin, title_lines[k], k == 0 ? kTitleSize : kSubtitleSize));
  }
  return end;
}

double width_holding(double page_width, double end) {
  // With a page of 680, an end at 675 keeps 680, while 690 gives 706.
  return end <= page_width ? page_width : end + kPageMargin;
}

void begin_page(XmlWriter& svg, const PlanFrame& frame,
                const std::vector<std::string>& title_lines) {
  const std::string w = xml_number(frame.page_width, 0);
  const std::string h = xml_number(frame.page_height, 0);
  svg.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"version", "1.1"},
                   {"width", w},
                   {"height", h},
                   {"viewBox", "0 0 " + w + " " + h},
                   {"font-family", kFontFamily}});
  svg.leaf("rect", {{"class", "background"},
                    {"x", "0"},
                    {"y", "0"},
                    {"width", w},
                    {"height", h},
                    {"fill", "#ffffff"}});
  // Baselines fall at 24, 40, 56, so the last of three lies 8 above the band's lower edge.
  double y = 24.0;
  for (size_t k = 0; k < title_lines.size(); ++k) {
    const double size = k == 0 ? kTitleSize : kSubtitleSize;
    draw_text(svg, {kPageMargin, y}, title_lines[k], size, TextAnchor::kStart,
              k == 0 ? "title" : "subtitle", false);
    y += kTitleLine;
  }
}

void end_page(XmlWriter& svg) {
  // Depth 1 means that only the svg element is still open.
  GRELHA_CHECK(svg.depth() == 1, "page ended with elements still open");
  svg.close();
}

}  // namespace grelha
