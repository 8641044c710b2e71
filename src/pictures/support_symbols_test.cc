// The support symbols tell the kinds apart however they lie: the zigzag of
// a spring in Z runs straight out from its node whichever way the room
// between the bars points, and the coil of a rotational spring, centred on
// its node along its axis, turns back on itself in loops.
#include "pictures/support_symbols.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/xml_reader.h"

namespace grelha {
namespace {

using testing::with_class;
using testing::XmlNode;

std::vector<PagePoint> path_points(const XmlNode& path) {
  const std::vector<double> v = testing::path_numbers(path);
  std::vector<PagePoint> points;
  for (size_t k = 0; k + 1 < v.size(); k += 2) points.push_back({v[k], v[k + 1]});
  return points;
}

XmlNode symbol(const PlanNode& node, PagePoint direction) {
  XmlWriter svg;
  svg.open("svg");
  draw_support(svg, {100.0, 100.0}, node, 7, 6.0, direction, "NO 7");
  svg.close();
  return testing::parsed(svg.document());
}

// Whether a path, read along the line from its first to its last point,
// ever steps back.
bool turns_back(const std::vector<PagePoint>& p) {
  const double dx = p.back().x - p.front().x, dy = p.back().y - p.front().y;
  for (size_t k = 1; k < p.size(); ++k) {
    if ((p[k].x - p[k - 1].x) * dx + (p[k].y - p[k - 1].y) * dy < -1e-9) return true;
  }
  return false;
}

TEST(SupportSymbols, ASpringInZNeverLooksLikeARotationalSpring) {
  PlanNode z_spring;
  z_spring.support = {Support::kSpring, Support::kFree, Support::kFree};
  PlanNode x_spring;
  x_spring.support = {Support::kFree, Support::kSpring, Support::kFree};
  PlanNode y_spring;
  y_spring.support = {Support::kFree, Support::kFree, Support::kSpring};
  for (int degrees = 0; degrees < 360; degrees += 30) {
    const double a = degrees * std::acos(-1.0) / 180.0;
    const PagePoint d{std::cos(a), std::sin(a)};
    const XmlNode z = symbol(z_spring, d);
    const auto zigzag = path_points(*with_class(z, "spring-z").at(0));
    EXPECT_FALSE(turns_back(zigzag)) << degrees;
    EXPECT_NEAR(zigzag.front().x, 100.0, 1e-9);  // from the node outwards
    EXPECT_NEAR(zigzag.front().y, 100.0, 1e-9);
    EXPECT_FALSE(with_class(z, "ground").empty()) << degrees;
  }
  for (const auto& [node, css] :
       {std::pair{x_spring, "spring-rx"}, std::pair{y_spring, "spring-ry"}}) {
    const XmlNode r = symbol(node, {1.0, 0.0});
    const auto coil = path_points(*with_class(r, css).at(0));
    EXPECT_TRUE(turns_back(coil)) << css;
    // Centred on the node, along its axis.
    EXPECT_NEAR((coil.front().x + coil.back().x) / 2.0, 100.0, 1e-6) << css;
    EXPECT_NEAR((coil.front().y + coil.back().y) / 2.0, 100.0, 1e-6) << css;
    const bool along_x = std::string(css) == "spring-rx";
    EXPECT_NEAR(std::fabs(coil.back().x - coil.front().x), along_x ? 18.0 : 0.0, 1e-6) << css;
    EXPECT_TRUE(with_class(r, "ground").empty()) << css;
  }
}

}  // namespace
}  // namespace grelha
