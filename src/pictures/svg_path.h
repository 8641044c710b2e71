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

// Path data of many lines and outlines at once, for the pictures of large
// grids: points rounded to tenths of a page unit, each after the first of
// a line written as its step from the one before, in the shortest form.
class CompactPath {
 public:
  void move_to(PagePoint p);
  // A step that rounds to no length is left out.
  void line_to(PagePoint p);
  // Lines through the points in turn, leaving out a point that lies within
  // a fifth of a page unit of the line from the last point drawn to the
  // next one, which no eye sees at the scale of a large grid's picture.
  void line_through(const std::vector<PagePoint>& points);
  void close();  // back to the point of the last move_to
  // A dot at p: a line of no length, drawn by a round line cap.
  void dot(PagePoint p);
  const std::string& data() const { return d_; }
  bool empty() const { return d_.empty(); }

 private:
  void number(long tenths);
  long x_ = 0, y_ = 0;  // the current point, tenths
  bool in_line_ = false;
  std::string d_;
};

}  // namespace grelha
