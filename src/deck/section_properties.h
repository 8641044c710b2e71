// The bar properties of a member group's section: given, or from a shape (a
// rectangle, a slab strip of the width a bar stands for, a T beam), each by
// the rule the README states.
#pragma once

#include "deck/deck_input.h"

namespace grelha {

struct BarSection {
  double area = 0.0;
  double inertia = 0.0;  // bending, about the horizontal axis across the bar
  double torsion = 0.0;  // torsion constant
  double height = 0.0;
};

// Saint-Venant's torsion constant of a solid rectangle a x c (a >= c):
// k a c^3 with k = 1/3 - 0.21 (c / a) (1 - c^4 / (12 a^4)).
double rectangle_torsion(double side1, double side2);

// The section of a bar of `shape`; `strip_width` is the width of deck the
// bar stands for, measured square to it (used by the slab strip only).
//  - rectangle b x d: A = b d, I = b d^3 / 12, J as above, h = d;
//  - slab strip of depth d and width w: A = w d, I = w d^3 / 12,
//    J = w d^3 / 6 (a slab's torsion shared by the strips of both
//    directions), h = d;
//  - T beam (web bw, height h, flange bf x hf): A and I of the two
//    rectangles about their common centroid; J = bf hf^3 / 6 for the
//    flange (the slab's share, as its strips) plus the web below it
//    (h - hf by bw) as a rectangle.
BarSection section_of(const Section& shape, double strip_width);

// Whether the section holds the deck slab (a slab strip, a T beam's
// flange): the self weight of two such groups, one along and one across
// the deck, would count the slab twice.
bool holds_slab(const Section& shape);

}  // namespace grelha
