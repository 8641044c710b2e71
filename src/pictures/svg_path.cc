// Path data from page points.
#include "pictures/svg_path.h"

#include <cctype>
#include <cmath>

#include "pictures/xml_writer.h"

namespace grelha {

// Turns page points into SVG path data, either as polylines in absolute coordinates or, through
// CompactPath, as one growing string of relative steps. CompactPath keeps the current point in
// whole tenths and remembers whether an l command is still running, so each call depends on those
// before it. A path has to start with move_to, which sets the point that later steps count from.
std::string point_text(PagePoint p) { return xml_number(p.x) + " " + xml_number(p.y); }

std::string polyline(const std::vector<PagePoint>& points, bool closed) {
  std::string d;
  for (size_t k = 0; k < points.size(); ++k) {
    d += (k == 0 ? "M " : " L ") + point_text(points[k]);
  }
  if (closed) d += " Z";
  return d;
}

namespace {

long tenths(double v) { return std::lround(v * 10.0); }

// The distance of p from the line through a and b (a when they meet).
double off_line(PagePoint p, PagePoint a, PagePoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length == 0.0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

}  // namespace

// "12.3", "-0.5", "7", after a blank unless it starts with its sign.
void CompactPath::number(long t) {
  const long magnitude = t < 0 ? -t : t;
  // The sign is written apart because -5 / 10 is 0 in integers and would lose it; -5 gives "-0.5".
  std::string text = (t < 0 ? "-" : "") + std::to_string(magnitude / 10);
  if (magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
  if (text == "-0") text = "0";
  const bool after_letter = !d_.empty() && std::isalpha(static_cast<unsigned char>(d_.back()));
  if (!after_letter && text[0] != '-') d_ += ' ';
  d_ += text;
}

void CompactPath::move_to(PagePoint p) {
  x_ = tenths(p.x);
  y_ = tenths(p.y);
  d_ += 'M';
  number(x_);
  number(y_);
  // The M ends any running l, so the next step writes its own.
  in_line_ = false;
}

void CompactPath::line_to(PagePoint p) {
  const long x = tenths(p.x), y = tenths(p.y);
  if (x == x_ && y == y_) return;  // no length at this resolution
  if (!in_line_) d_ += 'l';
  in_line_ = true;
  // Steps are taken between rounded points, so rounding errors do not add up: x from 1.04 to 2.08
  // goes from 10 to 21 tenths, a step of 1.1.
  number(x - x_);
  number(y - y_);
  x_ = x;
  y_ = y;
}

void CompactPath::line_through(const std::vector<PagePoint>& points) {
  constexpr double kUnseen = 0.2;
  if (points.empty()) return;
  line_to(points.front());
  PagePoint last = points.front();
  for (size_t k = 1; k + 1 < points.size(); ++k) {
    if (off_line(points[k], last, points[k + 1]) < kUnseen) continue;
    line_to(points[k]);
    last = points[k];
  }
  line_to(points.back());
}

void CompactPath::close() {
  d_ += 'z';
  in_line_ = false;
}

void CompactPath::dot(PagePoint p) {
  move_to(p);
  d_ += "h0";
}

}  // namespace grelha
