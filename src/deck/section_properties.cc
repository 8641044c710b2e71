// The section rules, in closed form.
#include "deck/section_properties.h"

#include <algorithm>

namespace grelha {

// Turns a section description into area, inertia, torsion constant and height. The entry function
// picks one rule from a table indexed by the shape's enum value, so the table and the enum must
// keep the same order. The strip width goes to whichever rule is picked, but only the slab strip
// reads it.
double rectangle_torsion(double side1, double side2) {
  const double a = std::max(side1, side2), c = std::min(side1, side2);
  const double ratio = c / a;
  // For a square the ratio is 1 and k = 1/3 - 0.21 * 11/12 = 0.1408; as the rectangle gets
  // thinner, k rises towards 1/3.
  const double k = 1.0 / 3.0 - 0.21 * ratio * (1.0 - ratio * ratio * ratio * ratio / 12.0);
  return k * a * c * c * c;
}

namespace {

BarSection given(const Section& s, double) { return {s.area, s.inertia, s.torsion, s.height}; }

BarSection rectangle(const Section& s, double) {
  const double d3 = s.depth * s.depth * s.depth;
  return {s.breadth * s.depth, s.breadth * d3 / 12.0, rectangle_torsion(s.breadth, s.depth),
          s.depth};
}

BarSection slab_strip(const Section& s, double width) {
  const double d3 = s.depth * s.depth * s.depth;
  return {width * s.depth, width * d3 / 12.0, width * d3 / 6.0, s.depth};
}

BarSection t_beam(const Section& s, double) {
  // Areas and centroids of the flange and of the web below it, from the top.
  const double web_height = s.height - s.flange_depth;
  const double flange_area = s.flange * s.flange_depth, web_area = s.web * web_height;
  const double flange_centre = s.flange_depth / 2.0;
  const double web_centre = s.flange_depth + web_height / 2.0;
  BarSection b;
  b.area = flange_area + web_area;
  // Measured from the top, as both centres are: a 2.5 x 0.2 flange over a 0.4 x 1.2 web gives
  // (0.05 + 0.384) / 0.98 = 0.443.
  const double centroid = (flange_area * flange_centre + web_area * web_centre) / b.area;
  const double df = centroid - flange_centre, dw = web_centre - centroid;
  // Each rectangle's own inertia plus its area times the squared distance to the common centroid.
  b.inertia = s.flange * s.flange_depth * s.flange_depth * s.flange_depth / 12.0 +
              flange_area * df * df + s.web * web_height * web_height * web_height / 12.0 +
              web_area * dw * dw;
  b.torsion = s.flange * s.flange_depth * s.flange_depth * s.flange_depth / 6.0 +
              rectangle_torsion(s.web, web_height);
  b.height = s.height;
  return b;
}

// By Section::Shape.
constexpr BarSection (*kShapes[])(const Section&, double) = {given, rectangle, slab_strip, t_beam};

}  // namespace

BarSection section_of(const Section& s, double strip_width) {
  return kShapes[static_cast<size_t>(s.shape)](s, strip_width);
}

bool holds_slab(const Section& s) {
  return s.shape == Section::Shape::kSlab || s.shape == Section::Shape::kTBeam;
}

}  // namespace grelha
