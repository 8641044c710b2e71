// Path data from page points.
#include "pictures/svg_path.h"

#include "pictures/xml_writer.h"

namespace grelha {

std::string point_text(PagePoint p) { return xml_number(p.x) + " " + xml_number(p.y); }

std::string polyline(const std::vector<PagePoint>& points, bool closed) {
  std::string d;
  for (size_t k = 0; k < points.size(); ++k) {
    d += (k == 0 ? "M " : " L ") + point_text(points[k]);
  }
  if (closed) d += " Z";
  return d;
}

}  // namespace grelha
